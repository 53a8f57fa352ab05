/*
 * Chooses between the warning and an empty text from the store's persistence and path.
 */
#include "app/core/StoreNotice.h"

namespace app {

std::string StoreNotice::Text(const engine::SettingsStore& store) {
    if (store.IsPersistent() || store.Path() == ":memory:") return {};
    return "Progress will not be kept: " + store.Path() + " cannot be written.";
}

} // namespace app
