#pragma once
// A fresh preference store for one test: in memory, or in a directory when the test restarts
// the game; made current for its lifetime.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/preference_store.h"

class StoreGuard {
 public:
  StoreGuard() : store_(std::make_unique<ch::PreferenceStore>()) { ch::PreferenceStore::setCurrent(store_.get()); }
  explicit StoreGuard(const std::filesystem::path& dir) : dir_(dir) { reopen(); }
  ~StoreGuard() {
    ch::PreferenceStore::setCurrent(nullptr);
    store_.reset();
  }
  StoreGuard(const StoreGuard&) = delete;
  StoreGuard& operator=(const StoreGuard&) = delete;

  ch::PreferenceStore& store() { return *store_; }
  // An ordinary exit and a new start on the same directory.
  void reopen() {
    ch::PreferenceStore::setCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<ch::PreferenceStore>(dir_.string());
    ch::PreferenceStore::setCurrent(store_.get());
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ch::PreferenceStore> store_;
};
