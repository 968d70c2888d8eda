#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Lets a button show or hide the object it sits on (a dialogue's close button).
class ShowHide : public wf::Component {
public:
    void show();
    void hide();

    static void describe(wf::TypeBuilder<ShowHide>& t);
};
