// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for the program's host window in tests: it records the user
// messages (the host's own, from WM_USER on) that forms send or post to it.

#include "platform/TForm.h"
#include "platform/TMessages.h"

#include <cstdint>
#include <vector>

class RecordingHost : public TForm {
public:
    struct Posted {
        uint32_t Msg;
        intptr_t WParam;
        intptr_t LParam;
    };
    std::vector<Posted> Messages;

    void WndProc(TMessage& message) override
    {
        if (message.Msg >= WM_USER) {
            Messages.push_back({ message.Msg, message.WParam, message.LParam });
            return;
        }
        TForm::WndProc(message);
    }
    int Count(uint32_t msg) const
    {
        int count = 0;
        for (const Posted& posted : Messages)
            count += posted.Msg == msg ? 1 : 0;
        return count;
    }
};
