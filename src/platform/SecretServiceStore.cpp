/*
 * Stores, looks up and clears host passwords in the Secret Service by calling libsecret through
 * function pointers that are resolved once from a dlopened library. Each call checks the load
 * result, then under the store's mutex builds a GLib attribute table of the app home and the
 * account. It passes that table with a fixed schema to the synchronous libsecret call and turns
 * any GError into a failed outcome.
 */
#include "platform/SecretServiceStore.h"

#include <libsecret/secret.h>

#include "platform/DynamicLibrary.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {

constexpr const char* kLibrary = "libsecret-1.so.0";

// The few entry points of libsecret (and of GLib, which it brings) that the store calls.
struct Libsecret {
  decltype(&secret_password_storev_sync) storev = nullptr;
  decltype(&secret_password_lookupv_sync) lookupv = nullptr;
  decltype(&secret_password_clearv_sync) clearv = nullptr;
  decltype(&secret_password_free) freePassword = nullptr;
  decltype(&g_hash_table_new) hashTableNew = nullptr;
  decltype(&g_hash_table_insert) hashTableInsert = nullptr;
  decltype(&g_hash_table_unref) hashTableUnref = nullptr;
  decltype(&g_str_hash) strHash = nullptr;
  decltype(&g_str_equal) strEqual = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  std::string failure;  // why it could not be loaded; empty when loaded
};

const Libsecret& libsecret() {
  // A function-local static, so the library is loaded at most once and thread-safely; a failed
  // load is kept, so later calls fail the same way without retrying.
  static const Libsecret loaded = [] {
    Libsecret lib;
    DynamicLibrary library(kLibrary);
    library.resolve("secret_password_storev_sync", lib.storev);
    library.resolve("secret_password_lookupv_sync", lib.lookupv);
    library.resolve("secret_password_clearv_sync", lib.clearv);
    library.resolve("secret_password_free", lib.freePassword);
    library.resolve("g_hash_table_new", lib.hashTableNew);
    library.resolve("g_hash_table_insert", lib.hashTableInsert);
    library.resolve("g_hash_table_unref", lib.hashTableUnref);
    library.resolve("g_str_hash", lib.strHash);
    library.resolve("g_str_equal", lib.strEqual);
    library.resolve("g_error_free", lib.errorFree);
    lib.failure = library.failure();
    if (lib.failure.empty()) Log::debug(std::string("keyring: ") + kLibrary + " loaded");
    return lib;
  }();
  return loaded;
}

const SecretSchema& schema() {
  static const SecretSchema made = [] {
    SecretSchema s{};
    // Stored items are matched by this schema name and these attributes, so renaming any of them
    // hides secrets stored before.
    s.name = "org.dialbridge.Dialbridge.HostPassword";
    s.flags = SECRET_SCHEMA_NONE;
    // libsecret reads attributes up to the first entry with a null name; value-initialising s
    // leaves the remaining entries zeroed.
    s.attributes[0] = {"home", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return made;
}

// The attributes of one account's secret; the strings must outlive the table.
class Attributes {
 public:
  // home_ copies the home path so its c_str lives as long as the table. account is borrowed, so
  // the caller's string must outlive this object.
  Attributes(const Libsecret& lib, const std::string& account) : lib_(lib), home_(Paths::home().string()) {
    table_ = lib.hashTableNew(lib.strHash, lib.strEqual);
    // The table has no destroy functions, so it only points at these strings and never frees or
    // changes them.
    lib.hashTableInsert(table_, const_cast<char*>("home"), const_cast<char*>(home_.c_str()));
    lib.hashTableInsert(table_, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  }
  ~Attributes() { lib_.hashTableUnref(table_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  GHashTable* table() const { return table_; }

 private:
  const Libsecret& lib_;
  std::string home_;
  GHashTable* table_ = nullptr;
};

SecretOutcome failure(const Libsecret& lib, GError* error, const char* doing) {
  // With no GError the message reads, for example, "keyring store: failed".
  std::string why = std::string("keyring ") + doing + ": " + (error != nullptr ? error->message : "failed");
  if (error != nullptr) lib.errorFree(error);
  Log::debug(why);
  return SecretOutcome::failed(why);
}

}  // namespace

SecretOutcome SecretServiceStore::store(const std::string& account, const std::string& password) {
  const Libsecret& lib = libsecret();
  if (!lib.failure.empty()) return SecretOutcome::failed(lib.failure);
  std::lock_guard lock(mutex_);
  Attributes attributes(lib, account);
  const std::string label = "Dialbridge host password for " + account;
  GError* error = nullptr;
  // Stores in the user's default keyring; storing again with the same attributes replaces the
  // password.
  if (!lib.storev(&schema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                  &error)) {
    return failure(lib, error, "store");
  }
  return SecretOutcome::ok();
}

SecretOutcome SecretServiceStore::lookup(const std::string& account) {
  const Libsecret& lib = libsecret();
  if (!lib.failure.empty()) return SecretOutcome::failed(lib.failure);
  std::lock_guard lock(mutex_);
  Attributes attributes(lib, account);
  GError* error = nullptr;
  gchar* found = lib.lookupv(&schema(), attributes.table(), nullptr, &error);
  // The error is checked before the result, because a failure also returns null.
  if (error != nullptr) return failure(lib, error, "lookup");
  // No stored secret counts as success with no value, which is distinct from a failure.
  if (found == nullptr) return SecretOutcome::ok();
  std::string secret(found);
  // The password is copied first, then libsecret's buffer is released with libsecret's own free
  // function.
  lib.freePassword(found);
  return SecretOutcome::ok(std::move(secret));
}

SecretOutcome SecretServiceStore::clear(const std::string& account) {
  const Libsecret& lib = libsecret();
  if (!lib.failure.empty()) return SecretOutcome::failed(lib.failure);
  std::lock_guard lock(mutex_);
  Attributes attributes(lib, account);
  GError* error = nullptr;
  lib.clearv(&schema(), attributes.table(), nullptr, &error);  // false with no error: nothing to clear
  if (error != nullptr) return failure(lib, error, "clear");
  return SecretOutcome::ok();
}

}  // namespace dialbridge
