#include "platform/system/error_text.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/system/host_error.h"

namespace platform {
namespace {

// The host's own words for the failure that gave the result, until the next key forgets them; the
// result's usual words otherwise.
TEST(ErrorText, SaysWhyInTheHostsWords) {
  forget_host_error();
  EXPECT_EQ(result_text(ERROR_ACCESS_DENIED), std::strerror(EACCES));
  EXPECT_EQ(result_of_errno(EPERM), ERROR_ACCESS_DENIED);
  EXPECT_EQ(result_text(ERROR_ACCESS_DENIED), std::strerror(EPERM));
  EXPECT_EQ(result_text(ERROR_NOT_SAME_DEVICE), std::strerror(EXDEV));  // another result: its own words
  EXPECT_EQ(result_of_errno(EEXIST), ERROR_FILE_EXISTS);
  EXPECT_EQ(host_error_as(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED);  // reported as another code
  EXPECT_EQ(result_text(ERROR_ACCESS_DENIED), std::strerror(EEXIST));
  forget_host_error();
  EXPECT_EQ(result_text(ERROR_ACCESS_DENIED), std::strerror(EACCES));
  EXPECT_EQ(result_text(ERROR_NOT_READY), "Drive not ready");
  EXPECT_EQ(result_text(ERROR_FILENAME_EXCED_RANGE),
            std::string(std::strerror(ENAMETOOLONG)) + " (at most 255 characters)");
  EXPECT_EQ(result_text(NO_ERROR), "");
}

}  // namespace
}  // namespace platform
