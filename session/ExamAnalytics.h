#pragma once

// The one-time event of the install's first completed session.
class ExamAnalytics {
public:
    void SendComplete1Analytics();
};
