/*
 * Checks the rule is_topic_name applies to names, and how HelpLibrary::load reads one JSON file
 * per topic from a "de" and an "en" folder. Load either returns a library whose find answers by
 * language and topic, or throws std::runtime_error naming the file and the fault. A topic missing
 * in one language or a badly named .json file fails the whole load. The last test loads the folder
 * shipped with the service.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <fstream>

#include "help/library.hpp"

namespace qv::help {
namespace {

// A name is one or more words of lower-case ASCII letters and digits, joined by single hyphens and
// at most max_topic_length characters long. Empty names, dots, slashes, underscores, spaces, an
// embedded NUL and non-ASCII letters are refused.
TEST(HelpTopicName, AcceptsHyphenatedLowerCaseWordsOnly) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"login-faq", true},
        {"global", true},
        {"steuer-uebermittelt", true},
        {"faq2", true},
        {std::string(max_topic_length, 'a'), true},
        {std::string(max_topic_length + 1, 'a'), false},
        {"", false},
        {"..", false},
        {"../global", false},
        {"a/b", false},
        {"Login-faq", false},
        {"-faq", false},
        {"faq-", false},
        {"login--faq", false},
        {"login_faq", false},
        {"login faq", false},
        {"login.faq", false},
        {std::string("login\0faq", 9), false},
        {"f\xc3\xa4q", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_topic_name(c.name), c.valid) << c.name;
}

// A folder of help documents written by the test.
class HelpFolder : public ::testing::Test {
protected:
    // The folder name joins the run's random seed and the test name so that tests do not share a
    // folder. Any leftover from an earlier run is removed before both language folders are made.
    HelpFolder() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qv-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "de");
        std::filesystem::create_directories(folder_ / "en");
    }
    ~HelpFolder() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so the file is closed and written out before the statement
        // ends and before load reads it.
        std::ofstream(folder_ / relative) << text;
    }
    // The same text goes into both languages, so only the document's content can fail the load.
    void write_both(const std::string& topic, const std::string& text) {
        write("de/" + topic + ".json", text);
        write("en/" + topic + ".json", text);
    }

    std::filesystem::path folder_;
};

TEST_F(HelpFolder, LoadsEachTopicPerLanguage) {
    write("de/login-faq.json", R"({"data":{"title":"Anmelden","tags":["code"]},"content":"Text",)"
                               R"("children":[{"path":"a","data":{"title":"A"},"content":"x"}]})");
    // The English document has no content and no tags, so both fields are optional.
    write("en/login-faq.json", R"({"data":{"title":"Signing in"},"children":[]})");
    // Files that do not end in .json are skipped without an error.
    write("de/notes.txt", "not a document");
    const auto library = HelpLibrary::load(folder_);
    // Counts topics, not files: login-faq in two languages counts once.
    EXPECT_EQ(library.topic_count(), 1u);
    ASSERT_NE(library.find("de", "login-faq"), nullptr);
    EXPECT_EQ(boost::json::parse(*library.find("de", "login-faq")).at("data").at("title"), "Anmelden");
    EXPECT_EQ(boost::json::parse(*library.find("en", "login-faq")).at("data").at("title"), "Signing in");
    EXPECT_EQ(library.find("en", "global"), nullptr);
    EXPECT_EQ(library.find("fr", "login-faq"), nullptr);
}

TEST_F(HelpFolder, RefusesFaultyDocumentsNamingTheFile) {
    struct Case {
        std::string document;
        std::string fault;
    };
    const Case cases[] = {
        {"{", "is no JSON"},
        {"[]", "must be an object"},
        {R"({"data":"x"})", "\"data\" must be an object"},
        {R"({"data":{"title":3}})", "\"title\" must be a text"},
        {R"({"data":{"tags":"code"}})", "\"tags\" must be a list"},
        {R"({"data":{"tags":[1]}})", "every tag must be a text"},
        {R"({"content":["x"]})", "\"content\" must be a text"},
        {R"({"children":{}})", "\"children\" must be a list"},
        {R"({"children":[{"content":"x"}]})", "needs a \"path\""},
        {R"({"children":[{"path":"a"},{"path":"a"}]})", "occurs twice"},
    };
    // Each case rewrites the same topic in place, so exactly one faulty document is on disk for
    // each load.
    for (const auto& c : cases) {
        write_both("global", c.document);
        try {
            HelpLibrary::load(folder_);
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const std::runtime_error& e) {
            // The message must carry both the fault and the file name.
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("global.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(HelpFolder, RefusesATopicMissingInOneLanguage) {
    write_both("global", "{}");
    write("de/login-faq.json", "{}");
    EXPECT_THROW(HelpLibrary::load(folder_), std::runtime_error);
}

// Unlike notes.txt, a .json file whose name breaks the topic rule fails the load instead of being
// skipped.
TEST_F(HelpFolder, RefusesAFileWhoseNameIsNoTopic) {
    write_both("Login_FAQ", "{}");
    EXPECT_THROW(HelpLibrary::load(folder_), std::runtime_error);
}

TEST(ShippedHelp, EveryShippedDocumentLoads) {
    // Every listed topic must exist in both languages; any other shipped topic only has to load.
    const auto library = HelpLibrary::load(HelpLibrary::shipped_folder());
    for (const auto* topic : {"global", "login-faq", "chat-faq", "fortschritt-faq"})
        for (const auto* language : {"de", "en"}) EXPECT_NE(library.find(language, topic), nullptr) << topic;
}

}  // namespace
}  // namespace qv::help
