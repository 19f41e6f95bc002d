#include "journal.h"

#include <gtest/gtest.h>
