/*
 * Reads every contact of every enabled Evolution address book on a worker thread while the caller
 * waits with a timeout. Caller and thread share a Fetch through a shared_ptr, so the thread can
 * still finish after the caller has given up. A Gate stops progress reports once the caller has
 * returned. On timeout the read is cancelled and given one more second; after that the thread is
 * detached and an empty list returned.
 */
#include "contacts/EdsAddressBookSource.h"

#include <libebook/libebook.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "contacts/EContactPerson.h"
#include "platform/Log.h"

namespace dialbridge {

namespace {

// What the reading thread and the waiting caller share; the thread may outlive the wait.
struct Fetch {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::vector<AddressBookPerson> people;
  // One cancellable is passed to every sync call of the thread, so a single cancel reaches
  // whichever call is running.
  GCancellable* cancellable = g_cancellable_new();
  ~Fetch() { g_object_unref(cancellable); }
};

void logError(const char* what, GError*& error) {
  Log::debug(std::string("evolution address book: ") + what + ": " + (error ? error->message : "unknown error"));
  g_clear_error(&error);
}

void readBooks(Fetch& fetch, guint32 waitSeconds, const AddressBookSource::Progress& progress) {
  GMainContext* context = g_main_context_new();
  // The thread's own main context is made its default, so the library's sync calls do not use the
  // program's default context.
  g_main_context_push_thread_default(context);
  std::vector<AddressBookPerson> people;
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(fetch.cancellable, &error);
  if (registry == nullptr) {
    logError("no source registry", error);
  } else {
    GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    guint total = g_list_length(sources), n = 0;
    // An any-field query on the empty string is turned once into the s-expression each book is
    // asked with.
    EBookQuery* query = e_book_query_any_field_contains("");
    gchar* sexp = e_book_query_to_string(query);
    e_book_query_unref(query);
    for (GList* item = sources; item != nullptr; item = item->next, ++n) {
      // waitSeconds bounds each connect; on failure the book is skipped, and the loop still
      // advances n, so that book reports no progress.
      EClient* client = e_book_client_connect_sync(E_SOURCE(item->data), waitSeconds, fetch.cancellable, &error);
      if (client == nullptr) {
        logError("cannot open a book", error);
        continue;
      }
      GSList* contacts = nullptr;
      if (e_book_client_get_contacts_sync(E_BOOK_CLIENT(client), sexp, &contacts, fetch.cancellable, &error)) {
        for (GSList* c = contacts; c != nullptr; c = c->next) people.push_back(personFromEContact(E_CONTACT(c->data)));
        g_slist_free_full(contacts, g_object_unref);
      } else {
        logError("cannot read a book", error);
      }
      g_object_unref(client);
      // Progress follows each book that opened: with three books it runs 1/3, 2/3, 1.
      if (progress && total > 0) progress(static_cast<double>(n + 1) / total);
    }
    g_free(sexp);
    g_list_free_full(sources, g_object_unref);
    g_object_unref(registry);
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);

  // Results and done are set under the mutex before the notify, so the waiting predicate sees both
  // together.
  std::lock_guard lock(fetch.mutex);
  fetch.people = std::move(people);
  fetch.done = true;
  fetch.finished.notify_all();
}

}  // namespace

std::vector<AddressBookPerson> EdsAddressBookSource::allPeople(const Progress& progress) {
  // With no session bus no thread is started at all.
  if (!sessionBusAvailable()) {
    Log::debug("evolution address book: no session bus");
    return {};
  }
  auto fetch = std::make_shared<Fetch>();
  // Progress is only reported while the caller still waits.
  struct Gate {
    std::mutex mutex;
    bool open = true;
  };
  auto gate = std::make_shared<Gate>();
  Progress report;
  if (progress) {
    report = [progress, gate](double fraction) {
      std::lock_guard lock(gate->mutex);
      // The check runs under the gate mutex, so closing the gate waits for any report already
      // running.
      if (gate->open) progress(fraction);
    };
  }
  // Each connect waits at least one second: timeoutSeconds_ of 0 gives 1.
  auto waitSeconds = static_cast<guint32>(timeoutSeconds_ < 1 ? 1 : timeoutSeconds_);
  std::thread reader([fetch, waitSeconds, report] { readBooks(*fetch, waitSeconds, report); });

  std::unique_lock lock(fetch->mutex);
  // A double duration keeps fractional timeouts such as 0.5 s.
  auto timeout = std::chrono::duration<double>(timeoutSeconds_);
  if (!fetch->finished.wait_for(lock, timeout, [&] { return fetch->done; })) {
    Log::debug("evolution address book: no answer in time");
    // Cancelling makes the pending sync call fail early, after which the thread publishes whatever
    // it had read.
    g_cancellable_cancel(fetch->cancellable);
    if (!fetch->finished.wait_for(lock, std::chrono::seconds(1), [&] { return fetch->done; })) {
      // The fetch mutex is released first, since the thread needs it to finish; closing the gate
      // then keeps later reports away from the caller's callback.
      lock.unlock();
      std::lock_guard closing(gate->mutex);
      gate->open = false;
      reader.detach();  // still blocked in the service call; it ends on its own
      return {};
    }
  }
  // done is set, so the thread is past its last use of fetch, and join returns promptly.
  std::vector<AddressBookPerson> people = std::move(fetch->people);
  lock.unlock();
  reader.join();
  return people;
}

}  // namespace dialbridge
