// The one wx application of the online services' display tests.

#include "support/WxTestApp.h"

namespace {

const auto* const app = testsupport::addWxTestApp("online_guitests");

} // namespace
