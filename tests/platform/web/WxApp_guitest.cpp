// The one wx application of the page windows' display tests.

#include "support/WxTestApp.h"

namespace {

const auto* const app = testsupport::addWxTestApp("platform_web_guitests");

} // namespace
