/*
 * Exercises the preference store in memory and on an INI file: values must come back with the kind
 * they were written with, typed getters answer only for kinds that fit, and changes that cannot be
 * saved report false. useFile() and useInMemory() choose the store and the next getInstance()
 * opens it, so a switch has to come before open(). Opening and changing are asynchronous and are
 * waited for, while reads answer at once.
 */
#include "toolkit/prefs/preferences.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/singletons.h"

using toolkit::Json;
using toolkit::Preferences;

namespace {

// Gives a plain reference and not the handle, so it keeps nothing alive: call it again after a
// switch of stores.
Preferences& open() {
    return *testenv::waitFor(Preferences::getInstance());
}

// Values of every kind the app keeps, including texts that look like other kinds or
// that INI treats specially.
struct Kept {
    const char* key;
    Json value;
};
// Writing and checking walk this one list, so a value added here is covered by both.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it shows whether an integer went
// through a real on its way. 2.0 has to stay a real although it has no fraction.
const std::vector<Kept>& keptValues() {
    static const std::vector<Kept> values = {
        {"volume", 80},
        {"bigInteger", 9'007'199'254'740'993LL},
        {"negative", -3},
        {"rate", 1.25},
        {"wholeReal", 2.0},
        {"muted", true},
        {"title", "周末电影.mp4"},
        {"digitsText", "42"},
        {"realText", "1.5"},
        {"boolText", "true"},
        {"commaText", "a, b"},
        {"quoteText", "say \"hi\"\\"},
        {"lineText", "first\nsecond"},
        {"variantText", "@Variant(x)"},
        {"emptyText", ""},
        {"history", Json::array({"a.mp4", "b, c.mkv"})},
        {"window", Json{{"w", 1280}, {"h", 720.5}}},
        {"中文键", "值"},
        {"group/inner", 1},
    };
    return values;
}

// The kinds the app tells apart (the JSON library's signed/unsigned split is not one).
std::string kind(const Json& v) {
    // type_name() says "number" for integers and reals alike, so they are told apart before it is
    // asked. is_number_integer() is true for signed and unsigned values.
    if (v.is_number_integer()) return "integer";
    if (v.is_number_float()) return "real";
    return v.type_name();
}

// A failed ASSERT returns from this helper only; the test that called it goes on.
void writeAll(Preferences& prefs) {
    for (const auto& v : keptValues()) ASSERT_TRUE(testenv::waitFor(prefs.set(v.key, v.value))) << v.key;
}

void expectAll(const Preferences& prefs) {
    for (const auto& v : keptValues()) {
        SCOPED_TRACE(v.key);
        auto read = prefs.get(v.key);
        ASSERT_TRUE(read.has_value());
        // The kind needs its own check because JSON numbers compare by value: an integer 2 read
        // back for 2.0 would pass the comparison below.
        EXPECT_EQ(kind(*read), kind(v.value)) << read->dump();
        EXPECT_EQ(*read, v.value);
    }
}

TEST(Preferences, InMemoryKeepsKinds) {
    auto& prefs = open();
    writeAll(prefs);
    expectAll(prefs);
    EXPECT_EQ(&open(), &prefs) << "a second getInstance opened another store";
}

TEST(Preferences, FileKeepsKindsAcrossReopening) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = dir.filePath("prefs.ini").toStdString();

    Preferences::useFile(path);
    writeAll(open());

    Preferences::useFile(path);  // a new instance reading the same file
    auto& reopened = open();
    expectAll(reopened);
    EXPECT_EQ(reopened.getInt("volume"), 80);
    EXPECT_EQ(reopened.getDouble("rate"), 1.25);
    EXPECT_EQ(reopened.getString("title"), "周末电影.mp4");
    EXPECT_EQ(reopened.getString("digitsText"), "42");
    EXPECT_EQ(reopened.getInt("digitsText"), std::nullopt) << "a text came back as a number";
    EXPECT_EQ(reopened.getBool("muted"), true);
}

TEST(Preferences, TypedGettersAnswerOnlyForTheirKind) {
    auto& prefs = open();
    ASSERT_TRUE(testenv::waitFor(prefs.setInt("n", 3)));
    ASSERT_TRUE(testenv::waitFor(prefs.setDouble("r", 0.5)));
    // A text that would parse as a number: getInt("s") must still answer nullopt and not 3.
    ASSERT_TRUE(testenv::waitFor(prefs.setString("s", "3")));
    // A stored false has to come back as false, distinct from the nullopt that stands for a
    // missing key or another kind.
    ASSERT_TRUE(testenv::waitFor(prefs.setBool("b", false)));

    EXPECT_EQ(prefs.getInt("n"), 3);
    EXPECT_EQ(prefs.getString("n"), std::nullopt);
    EXPECT_EQ(prefs.getDouble("n"), 3.0);  // an integer can be read as a real
    EXPECT_EQ(prefs.getInt("r"), std::nullopt);
    EXPECT_EQ(prefs.getInt("s"), std::nullopt);
    EXPECT_EQ(prefs.getBool("b"), false);
    EXPECT_EQ(prefs.getBool("n"), std::nullopt);
}

TEST(Preferences, MissingAndRemovedKeys) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        std::string file;  // empty: in memory
    };
    for (const auto& c : {Case{"in memory", ""}, Case{"file", dir.filePath("p.ini").toStdString()}}) {
        SCOPED_TRACE(c.name);
        auto reopen = [&] {
            if (c.file.empty()) return;  // memory has nothing to reopen
            Preferences::useFile(c.file);
        };
        if (c.file.empty()) {
            Preferences::useInMemory();
        } else {
            Preferences::useFile(c.file);
        }
        // A pointer, because it is aimed at the reopened store further down; a reference could not
        // be rebound.
        auto prefs = &open();
        EXPECT_EQ(prefs->get("never"), std::nullopt);
        EXPECT_FALSE(prefs->containsKey("never"));
        EXPECT_EQ(prefs->getString("never"), std::nullopt);

        ASSERT_TRUE(testenv::waitFor(prefs->setString("keep", "k")));
        ASSERT_TRUE(testenv::waitFor(prefs->setString("drop", "d")));
        ASSERT_TRUE(testenv::waitFor(prefs->remove("drop")));
        // Removing a key that was never set counts as a success.
        ASSERT_TRUE(testenv::waitFor(prefs->remove("never")));
        reopen();
        prefs = &open();
        EXPECT_FALSE(prefs->containsKey("drop"));
        EXPECT_EQ(prefs->getString("keep"), "k");
        // Exactly one key is left: neither the removed one nor the one that was only asked for may
        // be listed.
        EXPECT_EQ(prefs->keys(), std::vector<std::string>{"keep"});
    }
}

// A service that opened the store keeps using it across a switch of stores (tests
// switch per case; a reset drops the instance): its handle must not dangle.
TEST(Preferences, AHolderKeepsItsStoreAcrossASwitch) {
    // Keeps the handle itself and not the reference from open(), since the store has to live on
    // through it after the reset.
    auto held = testenv::waitFor(Preferences::getInstance());
    ASSERT_TRUE(testenv::waitFor(held->setInt("n", 1)));
    Preferences::useInMemory();
    toolkit::Singletons::resetAll();
    EXPECT_EQ(held->getInt("n"), 1);
    EXPECT_FALSE(testenv::waitFor(Preferences::getInstance())->containsKey("n"));
}

}  // namespace

namespace {

// In static storage because Qt takes its message handler as a plain function pointer: the lambda
// that fills this list cannot capture anything.
std::vector<std::string>& prefsWarnings() {
    static std::vector<std::string> lines;
    return lines;
}

// A settings file that cannot be written fails every change, and says so once.
TEST(Preferences, AnUnwritableFileFailsEachChangeAndIsLoggedOnce) {
    // Under a regular file: no folder can be made there, whoever runs the test.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Preferences::useFile(dir.filePath("blocker/preferences.ini").toStdString());
    prefsWarnings().clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // The category is tested for null first, since building a std::string from a null
            // pointer is undefined. Other categories and levels are left out, so unrelated
            // messages do not disturb the count.
            if (type == QtWarningMsg && context.category && std::string(context.category) == "toolkit.prefs")
                prefsWarnings().push_back(text.toStdString());
        });
    auto& prefs = open();
    const bool first = testenv::waitFor(prefs.set("volume", 80));
    const bool second = testenv::waitFor(prefs.set("muted", true));
    const bool removed = testenv::waitFor(prefs.remove("volume"));
    // The handler and the store are put back before the first expectation, so an ASSERT that
    // returns early cannot leave either in place for later tests.
    qInstallMessageHandler(previous);
    Preferences::useInMemory();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(removed);
    // Three changes failed but one line was logged: the later failures show only in their results.
    ASSERT_EQ(prefsWarnings().size(), 1u);
    EXPECT_NE(prefsWarnings()[0].find("blocker/preferences.ini"), std::string::npos);
}

}  // namespace
