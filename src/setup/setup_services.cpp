// The services the application installs for the Setup commands and the user menu.
#include "setup/setup_services.h"

namespace setup {
namespace {

SetupServices installed;

}  // namespace

void set_setup_services(const SetupServices& services) {
  installed = services;
}

const SetupServices& setup_services() {
  return installed;
}

}  // namespace setup
