#pragma once

// A request for one ad. The desktop kit needs nothing in it.
struct AdRequest {};
