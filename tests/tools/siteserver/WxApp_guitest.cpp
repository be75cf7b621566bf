// The one wx application of the site server's display tests.

#include "support/WxTestApp.h"

namespace {

const auto* const app = testsupport::addWxTestApp("siteserver_guitests");

} // namespace
