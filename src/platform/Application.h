#pragma once

namespace wf {

// Application services: links, data folders, reachability, platform identity, quitting.
class Application {};

}  // namespace wf
