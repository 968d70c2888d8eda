#pragma once

// Registers the roster, shop, garage, level-selection and vehicle-chooser components.
void registerShopTypes();
