#include <gtest/gtest.h>

#include "app/ProgramIdentity.h"

// Every test program starts as the program does: with its identity handed to the platform.
int main(int argc, char** argv)
{
    ProgramIdentity::HandIn();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
