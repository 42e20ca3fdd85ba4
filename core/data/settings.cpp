/*
 * Each accessor holds the map's mutex for its whole body and hands back copies, so a reader on a
 * worker thread sees either the old map or the new one.
 */
#include "core/data/settings.h"

std::string SettingsMap::Get(std::string_view item) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = items_.find(item);
    return it == items_.end() ? std::string() : it->second;
}

bool SettingsMap::Contains(std::string_view item) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.find(item) != items_.end();
}

SettingsMap::Items SettingsMap::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
}

void SettingsMap::Replace(Items items) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the swap runs under the lock; the old entries leave with the parameter once the lock is
    // released.
    items_.swap(items);
}

void SettingsMap::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
}
