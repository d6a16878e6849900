#include "contacts/AddressBookSource.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "contacts/EbookModule.h"
#include "contacts/EdsAddressBookSource.h"
#include "platform/Log.h"

namespace dialbridge {

namespace fs = std::filesystem;

namespace {

constexpr const char* kModuleFile = "libdialbridge_addressbook_ebook.so";

// Where the module is: $DIALBRIDGE_EBOOK_MODULE, else beside the program, else where an
// installed program keeps it (lib/dialbridge/ of its prefix), else where the build put it.
std::vector<fs::path> modulePlaces() {
  std::vector<fs::path> places;
  if (const char* chosen = std::getenv("DIALBRIDGE_EBOOK_MODULE"); chosen != nullptr && *chosen != '\0') {
    places.emplace_back(chosen);
    return places;
  }
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) places.push_back(program.parent_path() / kModuleFile);
#ifdef DIALBRIDGE_INSTALLED_MODULES
  if (!ec) places.push_back((program.parent_path() / DIALBRIDGE_INSTALLED_MODULES / kModuleFile).lexically_normal());
#endif
#ifdef DIALBRIDGE_EBOOK_MODULE_PATH
  places.emplace_back(DIALBRIDGE_EBOOK_MODULE_PATH);
#endif
  return places;
}

// The module's entry point, loaded once (and kept loaded); null when it cannot be loaded.
DialbridgeEbookCreate moduleEntry() {
  static std::once_flag once;
  static DialbridgeEbookCreate entry = nullptr;
  std::call_once(once, [] {
    std::string failures;
    for (const fs::path& place : modulePlaces()) {
      std::error_code ec;
      if (!fs::exists(place, ec)) continue;
      void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) {
        failures.append(" ").append(::dlerror());
        continue;
      }
      entry = reinterpret_cast<DialbridgeEbookCreate>(::dlsym(handle, DIALBRIDGE_EBOOK_MODULE_ENTRY));
      if (entry != nullptr) return;
      failures.append(" ").append(place.string()).append(": no entry point");
    }
    if (failures.empty()) failures = " not found";
    Log::debug(std::string("address book module ") + kModuleFile + " cannot be loaded:" + failures);
  });
  return entry;
}

// A source of the module, made on first use.
std::shared_ptr<AddressBookSource> moduleSource(const char* kind, const std::string& path) {
  DialbridgeEbookCreate create = moduleEntry();
  if (create == nullptr) return nullptr;
  return std::shared_ptr<AddressBookSource>(create(DIALBRIDGE_EBOOK_MODULE_ABI, kind, path.c_str(), Log::verbose()));
}

// vCard text: the module is loaded by the first access request (on the loading thread).
class LazyVCardSource : public AddressBookSource {
 public:
  explicit LazyVCardSource(fs::path path) : path_(std::move(path)) {}

  bool requestAccess() override {
    std::shared_ptr<AddressBookSource> source = loaded();
    return source && source->requestAccess();
  }
  std::vector<AddressBookPerson> allPeople(const Progress& progress) override {
    std::shared_ptr<AddressBookSource> source = loaded();
    if (!source) return {};
    return source->allPeople(progress);
  }

 private:
  std::shared_ptr<AddressBookSource> loaded() {
    std::lock_guard lock(mutex_);
    if (!source_) source_ = moduleSource("vcard", path_.string());
    return source_;
  }

  fs::path path_;
  std::mutex mutex_;
  std::shared_ptr<AddressBookSource> source_;
};

// Evolution: without a session bus the book is empty and the module is never loaded.
class LazyEvolutionSource : public AddressBookSource {
 public:
  bool requestAccess() override { return true; }
  std::vector<AddressBookPerson> allPeople(const Progress& progress) override {
    if (!EdsAddressBookSource::sessionBusAvailable()) {
      Log::debug("evolution address book: no session bus");
      return {};
    }
    std::shared_ptr<AddressBookSource> source;
    {
      std::lock_guard lock(mutex_);
      if (!source_) source_ = moduleSource("evolution", {});
      source = source_;
    }
    if (!source) return {};
    return source->allPeople(progress);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<AddressBookSource> source_;
};

}  // namespace

std::shared_ptr<AddressBookSource> AddressBookSource::fromPath(const std::filesystem::path& path) {
  return std::make_shared<LazyVCardSource>(path);
}

std::shared_ptr<AddressBookSource> AddressBookSource::systemDefault() {
  return std::make_shared<LazyEvolutionSource>();
}

}  // namespace dialbridge
