/*
 * Checks the Linux registration of a custom URL scheme: registerUrlScheme writes a desktop entry
 * under XDG_DATA_HOME/applications and names it the scheme's default handler in
 * XDG_CONFIG_HOME/mimeapps.list. SetUp points both variables into a fresh temporary folder and
 * TearDown removes them again, so read and write work on paths relative to that folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/platform.h"

namespace qv {
namespace {

class UrlSchemeRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    QByteArray read(const QString& relative) {
        QFile f(dir_.filePath(relative));
        // A missing file reads as <missing>, which matches no expected content, so a failure shows
        // a readable value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& relative, const QByteArray& content) {
        // Parent folders are created first so a file can be planted at any depth.
        QDir().mkpath(QFileInfo(dir_.filePath(relative)).absolutePath());
        QFile f(dir_.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void registerScheme(const QString& executable) {
        // Scheme, desktop-file id and display name stay fixed; only the executable path differs
        // between calls.
        platform::registerUrlScheme("quorvanta", "com.quorvanta.mac", "Quorvanta", executable);
    }

    QTemporaryDir dir_;
};

TEST_F(UrlSchemeRegistrationTest, InstallsADesktopEntryAsTheSchemesDefaultHandler) {
    registerScheme("/opt/Quorvanta App/quorvanta");
    // The path is quoted because of its space, and %u is the field code for the URL passed on
    // launch.
    EXPECT_EQ(read("data/applications/com.quorvanta.mac.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quorvanta\n"
              "Exec=\"/opt/Quorvanta App/quorvanta\" %u\n"
              "Terminal=false\n"
              "NoDisplay=true\n"
              "MimeType=x-scheme-handler/quorvanta;\n");
    EXPECT_EQ(read("config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/quorvanta=com.quorvanta.mac.desktop\n");

    // A moved program is registered under its new path at the next start.
    registerScheme("/usr/local/bin/quorvanta");
    EXPECT_TRUE(read("data/applications/com.quorvanta.mac.desktop")
                    .contains("Exec=\"/usr/local/bin/quorvanta\" %u\n"));
}

TEST_F(UrlSchemeRegistrationTest, QuotesCharactersTheExecLineReserves) {
    // Inside the quoted path a quote, dollar or backslash gets a backslash and a percent is
    // doubled; the entry's own string escaping then doubles every backslash, so the quote is
    // written as two backslashes and a quote and the lone backslash as four.
    registerScheme(R"(/home/a"b/$x/100%/q\uorvanta)");
    const QByteArray entry = read("data/applications/com.quorvanta.mac.desktop");
    EXPECT_TRUE(entry.contains(R"(Exec="/home/a\\"b/\\$x/100%%/q\\\\uorvanta" %u)")) << entry.toStdString();
}

TEST_F(UrlSchemeRegistrationTest, KeepsTheUsersOtherAssociationsAndReplacesOnlyItsOwn) {
    // Another section and another default surround the scheme's old line, which must be rewritten
    // in place while the rest stays byte for byte.
    write("config/mimeapps.list",
          "[Added Associations]\n"
          "application/pdf=org.gnome.Evince.desktop;\n"
          "\n"
          "[Default Applications]\n"
          "x-scheme-handler/quorvanta=old.desktop\n"
          "text/html=firefox.desktop\n");
    registerScheme("/usr/bin/quorvanta");
    registerScheme("/usr/bin/quorvanta");  // every start registers again
    EXPECT_EQ(read("config/mimeapps.list"),
              "[Added Associations]\n"
              "application/pdf=org.gnome.Evince.desktop;\n"
              "\n"
              "[Default Applications]\n"
              "x-scheme-handler/quorvanta=com.quorvanta.mac.desktop\n"
              "text/html=firefox.desktop\n");
}

TEST_F(UrlSchemeRegistrationTest, FailsWhenTheEntryCannotBeWritten) {
    // A plain file where the applications folder belongs makes the entry unwritable.
    write("data/applications", "a file where the folder should be");
    EXPECT_THROW(registerScheme("/usr/bin/quorvanta"), PlatformError);
}

}  // namespace
}  // namespace qv
