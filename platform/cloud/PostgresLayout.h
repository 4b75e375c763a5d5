#pragma once

#include <string>
#include <vector>

#include "platform/cloud/PostgresConnection.h"

// The shared database's tables and functions, built up in numbered steps. Each step is
// applied once, in order, by the first connection that finds it missing; a step is never
// changed once released, a later one changes what it made.
class PostgresLayout {
public:
    // The steps this program knows; step n is Steps()[n - 1].
    static const std::vector<std::string>& Steps();
    static int LatestStep() { return static_cast<int>(Steps().size()); }

    // Brings the layout up to `targetStep` and indexes `orderedFields`. A role that may
    // not change the layout carries on when the layout is already new enough (an index it
    // cannot add only makes that field's queries slower); otherwise it fails naming the step.
    static void Ensure(PostgresConnection& connection, const std::vector<std::string>& orderedFields,
        PostgresConnection::Clock::time_point deadline, int targetStep = LatestStep());
    // The step the database's layout has reached, 0 for none.
    static int CurrentStep(PostgresConnection& connection, PostgresConnection::Clock::time_point deadline);
};
