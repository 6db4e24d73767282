/*
 * Any thread may post actions with Enqueue; ExecuteEvents runs them in posting order on the thread
 * that calls it. One lock guards the queue, and an atomic flag lets idle frames skip the lock.
 */
#include "monetization/ThreadDispatcher.h"

#include "monetization/AdConstants.h"
#include "monetization/DebugAds.h"

namespace coinlume {

// Recursive because actions run with the lock held and may call Enqueue themselves; posts from
// other threads wait until the drain ends.
std::recursive_mutex ThreadDispatcher::adEventsQueueLock;
std::deque<ThreadDispatcher::Action> ThreadDispatcher::adEventsQueue;
constinit std::atomic<bool> ThreadDispatcher::adEventsQueueEmpty{true};

void ThreadDispatcher::Enqueue(Action action) {
    std::lock_guard lock(adEventsQueueLock);
    adEventsQueue.push_back(std::move(action));
    adEventsQueueEmpty.store(false);
}

void ThreadDispatcher::ExecuteEvents() {
    // A post that lands just after this check is picked up by the next call.
    if (adEventsQueueEmpty.load()) return;
    std::lock_guard lock(adEventsQueueLock);
    // The loop tests the queue, not the flag: actions posted by an action run in this drain.
    while (!adEventsQueue.empty()) {
        Action action = std::move(adEventsQueue.front());
        adEventsQueue.pop_front();
        if (action) {
            try {
                action();
            } catch (const std::exception& e) {
                if (AdConstants::UseLogs()) DebugAds::LogException(DebugTag::Dispatcher, e);
            } catch (...) {
                if (AdConstants::UseLogs()) DebugAds::LogException(DebugTag::Dispatcher, "unknown exception");
            }
        }
        // May be true while actions remain, but the lock is held and the loop goes on until the
        // queue is empty.
        adEventsQueueEmpty.store(true);
    }
}

void ThreadDispatcher::Reset() {
    std::lock_guard lock(adEventsQueueLock);
    adEventsQueue.clear();
    adEventsQueueEmpty.store(true);
}

}  // namespace coinlume
