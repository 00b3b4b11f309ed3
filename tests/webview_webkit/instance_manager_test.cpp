/*
 * Checks how an instance manager pairs mirrors with integer identifiers: first a local manager
 * whose callback records removed identifiers, then the global one of NSObject against a simulated
 * WebKit host. The manager hands each test a shared handle and keeps a strong copy of its own, so
 * dropping the handle and calling remove are two separate steps, and an identifier becomes free
 * after both. Reports of dropped handles are read after flushing the fake clock. The last test
 * follows one object through registration, disposal, a host callback and the host's own release.
 */
#include "webview_webkit/instance_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/webview_sim/webkit_host_sim.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/time/fake_clock.h"
#include "webview_webkit/ns_object.h"

using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::ValueList;
using webview_webkit::Copyable;
using webview_webkit::InstanceManager;
using webview_webkit::NSObject;

namespace {

// The tag is passed on by copy, so a test can tell that a new object was copied from a mirror
// whose handle is already gone.
struct TaggedMirror : Copyable {
    explicit TaggedMirror(int t) : tag(t) {}
    std::unique_ptr<Copyable> copy() const override { return std::make_unique<TaggedMirror>(tag); }
    int tag;
};

class LocalInstanceManager : public ::testing::Test {
protected:
    // Declared before the manager because members are destroyed in reverse order: the manager's
    // callback writes here, so the vector must outlive it.
    std::vector<std::int64_t> removed;
    InstanceManager manager{[this](std::int64_t id) { removed.push_back(id); }};
};

TEST_F(LocalInstanceManager, IdentifiersWrapAndSkipLiveOnesUntilNoneIsFree) {
    {
        std::vector<std::shared_ptr<TaggedMirror>> handles;
        // The bound is inclusive, so this takes every identifier from 0 to kMaxIdentifier and
        // leaves none for the next add.
        for (int i = 0; i <= InstanceManager::kMaxIdentifier; ++i) {
            handles.push_back(manager.addDartCreatedInstance(std::make_unique<TaggedMirror>(i)));
            ASSERT_EQ(manager.getIdentifier(handles.back().get()), i);
        }
        EXPECT_THROW(manager.addDartCreatedInstance(std::make_unique<TaggedMirror>(-1)), std::runtime_error);

        // Dropping the player's handle alone keeps the identifier: the strong copy holds it.
        handles[5].reset();
        EXPECT_THROW(manager.addDartCreatedInstance(std::make_unique<TaggedMirror>(-1)), std::runtime_error);
        // Releases the strong copy as well, which makes 5 the one free identifier; the next add
        // has to pass over all the live ones to find it.
        manager.remove(5);
        auto reused = manager.addDartCreatedInstance(std::make_unique<TaggedMirror>(-1));
        EXPECT_EQ(manager.getIdentifier(reused.get()), 5);
        // The new holder of 5 is still alive, so the single 5 in the list belongs to the handle
        // dropped earlier.
        testenv::clock().flush();
        EXPECT_EQ(removed, std::vector<std::int64_t>{5});
    }
    // Closing the scope dropped the other 65535 handles and the reused one; with the earlier
    // report of 5 that makes 65537.
    testenv::clock().flush();
    EXPECT_EQ(removed.size(), 65537u);
}

TEST_F(LocalInstanceManager, LookupGivesTheLiveMirrorOrAFreshCopyThatTakesItsPlace) {
    auto handle = manager.addDartCreatedInstance(std::make_unique<TaggedMirror>(7));
    EXPECT_EQ(manager.getInstanceWithWeakReference(0).get(), handle.get());
    // Identifier 0 is in use, and a host-chosen identifier is refused rather than allowed to
    // replace the mirror there.
    EXPECT_THROW(manager.addHostCreatedInstance(std::make_unique<TaggedMirror>(8), 0), std::invalid_argument);

    handle.reset();
    testenv::clock().flush();
    EXPECT_EQ(removed, std::vector<std::int64_t>{0});
    // The handle is gone but the strong copy is not, so the lookup makes a new mirror from it; tag
    // 7 shows where it came from.
    auto fresh = std::dynamic_pointer_cast<TaggedMirror>(manager.getInstanceWithWeakReference(0));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->tag, 7);
    EXPECT_EQ(manager.getIdentifier(fresh.get()), 0);
    // The fresh copy is now the registered mirror, so a second lookup must not make another one.
    EXPECT_EQ(manager.getInstanceWithWeakReference(0).get(), fresh.get());

    // Released by the host: nothing is found once the player's copy is gone too.
    EXPECT_TRUE(manager.remove(0));
    fresh.reset();
    testenv::clock().flush();
    EXPECT_EQ(manager.getInstanceWithWeakReference(0), nullptr);
    EXPECT_FALSE(manager.containsIdentifier(0));
}

TEST_F(LocalInstanceManager, HostCreatedInstancesKeepTheHostsIdentifier) {
    auto url = manager.addHostCreatedInstance(std::make_unique<TaggedMirror>(1), 40000);
    EXPECT_EQ(manager.getIdentifier(url.get()), 40000);
    EXPECT_EQ(manager.getIdentifier(nullptr), std::nullopt);
    // Dropping the handle and flushing here lets the report run while the manager and the removed
    // list still exist.
    url.reset();
    testenv::clock().flush();
}

class GlobalMirrors : public ::testing::Test {
protected:
    webview_sim::WebKitHostSim host;
};

TEST_F(GlobalMirrors, DroppingTheLastHandleSendsDisposeOnceAndACallbackReachesAFreshCopy) {
    // Shared with the closure, so copies of the object made after the original is gone still write
    // to the same list.
    auto seen = std::make_shared<std::vector<std::string>>();
    auto object = NSObject::globalInstanceManager().addDartCreatedInstance(std::make_unique<NSObject>(
        nullptr, [seen](const std::optional<std::string>& keyPath, const std::shared_ptr<Copyable>&,
                        const webview_webkit::NSKeyValueChangeMap& change) {
            // std::to_string writes a double with six decimals, so 0.5 is recorded as 0.500000.
            const auto& v = change.at(webview_webkit::NSKeyValueChangeKeyEnum::newValue).value;
            seen->push_back(keyPath.value_or("?") + "=" + std::to_string(v->as<double>()));
        }));
    const auto id = *NSObject::globalInstanceManager().getIdentifier(object.get());
    auto second = object;
    testenv::clock().flush();
    EXPECT_TRUE(host.messages().empty()) << "registering and copying tell the host nothing";

    object.reset();
    testenv::clock().flush();
    EXPECT_TRUE(host.messages().empty()) << "a handle is still held";
    second.reset();
    testenv::clock().flush();
    ASSERT_EQ(host.operations(), std::vector<std::string>{"NSObjectHostApi.dispose"});
    EXPECT_EQ(host.messages()[0].arguments, (ValueList{id}));

    // The two inner lists run in parallel: key index 2 is read above as newValue, and the false
    // beside 0.5 marks it as a plain value, not an identifier.
    const ValueList change = {id, "estimatedProgress", id,
                              ValueList{CustomValue{"NSKeyValueChangeKeyEnumData", {2}}},
                              ValueList{CustomValue{"ObjectOrIdentifier", {0.5, false}}}};
    // Both handles are gone, so the callback runs on a copy made from the strong one, closure
    // included. An empty list is the reply for success.
    EXPECT_EQ(testenv::waitFor(host.sendCallback("NSObjectFlutterApi.observeValue", change)),
              std::optional<StandardValue>(ValueList{}));
    EXPECT_EQ(*seen, std::vector<std::string>{"estimatedProgress=0.500000"});

    // Once the host released the object, a callback for it finds nothing.
    EXPECT_EQ(testenv::waitFor(host.sendCallback("NSObjectFlutterApi.dispose", {id})),
              std::optional<StandardValue>(ValueList{}));
    testenv::clock().flush();
    const auto reply = testenv::waitFor(host.sendCallback("NSObjectFlutterApi.observeValue", change));
    ASSERT_TRUE(reply && reply->is<ValueList>());
    // A failed callback replies with three elements led by the error code, where a successful one
    // without a result replies with an empty list.
    EXPECT_EQ(reply->as<ValueList>().size(), 3u);
    EXPECT_EQ(reply->as<ValueList>()[0], StandardValue("error"));
    EXPECT_EQ(*seen, std::vector<std::string>{"estimatedProgress=0.500000"});
}

}  // namespace
