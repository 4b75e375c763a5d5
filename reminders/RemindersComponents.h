#pragma once

// Registers the reminders' components for templates; called once at start-up.
class RemindersComponents {
public:
    static void Register();
};
