// Precompiled for the test programs: widgets.h and GoogleTest. Not QTest: it reads
// QT_TESTCASE_BUILDDIR, which differs between test programs and would make the header unusable.
#include "widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
