// The desktop device layer: a kept device id, the opener and its refusals.
#include "device/DesktopOs.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "device/UtilityOs.h"
#include "engine/services/KeyValueStore.h"
#include "support/TempDir.h"

using os::DesktopOs;
using os::UtilityOs;

namespace {

// The fixed 4 is the version digit, and the first digit of the fourth group is 8, 9, a or b
// because its top two bits are the variant, 10.
const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

}  // namespace

class DesktopOsTest : public ::testing::Test {
 protected:
  // The opener, the data folder and the store are shared by the whole process, so what one test
  // sets would otherwise leak into the next.
  void TearDown() override {
    DesktopOs::setOpener({});
    DesktopOs::setDataFolder("");
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open("");
  }

  // An opener that writes how many arguments it got and each of them, one
  // a line, to `record`. Its own text is fixed; the address arrives as $1.
  void recordOpenerInto(const std::string& record) {
    // With sh -c, the first argument after the script becomes $0, here the record path, and the
    // address added after it becomes $1. $# does not count $0, so one address records as 1, and
    // printf repeats its format for each argument to give one line apiece.
    DesktopOs::setOpener({"/bin/sh", "-c", "printf '%s\\n' \"$#\" \"$@\" > \"$0\"", record});
  }

  testsupport::TempDir dir_{"kestrune-device"};
};

TEST_F(DesktopOsTest, PlatformNamesAreTheAndroidOnes) {
  EXPECT_EQ(UtilityOs::os(), "android");
  EXPECT_EQ(UtilityOs::osId(), 4);
}

// Alternates between the two entry points, 32 ids each. The set drops duplicates, so a size of 64
// means that none repeated, within one source or across both.
TEST_F(DesktopOsTest, UuidsAreRandomVersionFour) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = i % 2 ? UtilityOs::createGUID() : DesktopOs::createGUID();
    EXPECT_TRUE(std::regex_match(id, kUuidV4)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

// Follows one id through its life: made on first request, written with a newline, read back, and
// left alone while another folder gets its own.
TEST_F(DesktopOsTest, DeviceIdIsKeptInTheDataFolder) {
  testsupport::TempDir other("kestrune-device-other");
  DesktopOs::setDataFolder(dir_.path());
  const std::string first = UtilityOs::deviceUniqueId();
  EXPECT_TRUE(std::regex_match(first, kUuidV4)) << first;
  EXPECT_EQ(testsupport::readFile(dir_.file(DesktopOs::kDeviceIdFile)), first + "\n");

  DesktopOs::setDataFolder(dir_.path());  // the next launch reads it back
  EXPECT_EQ(UtilityOs::deviceUniqueId(), first);

  DesktopOs::setDataFolder(other.path());
  const std::string second = UtilityOs::deviceUniqueId();
  EXPECT_TRUE(std::regex_match(second, kUuidV4));
  EXPECT_NE(second, first);

  // Unset, the folder is the save file's.
  DesktopOs::setDataFolder("");
  engine::KeyValueStore::get().open(dir_.file("kestrune.store"));
  EXPECT_EQ(DesktopOs::dataFolder(), dir_.path());
  // The id from the first folder returns although another was in use in between, so the file
  // decides and not the last value in memory.
  EXPECT_EQ(UtilityOs::deviceUniqueId(), first);
}

// The file exists but its content is no UUID, so it must not be handed out as an id.
TEST_F(DesktopOsTest, DamagedDeviceIdIsReplacedByANewOne) {
  dir_.write(DesktopOs::kDeviceIdFile, "not-a-uuid\n");
  DesktopOs::setDataFolder(dir_.path());
  const std::string id = UtilityOs::deviceUniqueId();
  EXPECT_TRUE(std::regex_match(id, kUuidV4)) << id;
  // Setting the folder again stands for a new launch, as in the test above; the same id then shows
  // that the replacement was saved over the damaged text.
  DesktopOs::setDataFolder(dir_.path());
  EXPECT_EQ(UtilityOs::deviceUniqueId(), id);
}

// With no file to keep it in, the id must still be the same on a second request within the
// process.
TEST_F(DesktopOsTest, WithoutADataFolderTheIdHoldsForTheRun) {
  DesktopOs::setDataFolder("");
  const std::string id = UtilityOs::deviceUniqueId();
  EXPECT_TRUE(std::regex_match(id, kUuidV4));
  EXPECT_EQ(UtilityOs::deviceUniqueId(), id);
}

TEST_F(DesktopOsTest, MachineNameAndUserAgent) {
  EXPECT_FALSE(UtilityOs::deviceName().empty());
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(UtilityOs::userAgent().rfind("Kestrune/", 0), 0u) << UtilityOs::userAgent();
}

// Schemes are matched in any letter case and only http, https and mailto pass. A web address needs
// something after the two slashes, while a bare mailto: is enough. Spaces, control characters and
// DEL are refused anywhere, and a leading dash is refused because an opener could read it as an
// option.
TEST_F(DesktopOsTest, OnlyWebAndMailAddressesAreOpenable) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"http://example.invalid/", true},
      {"https://example.invalid/path?a=1&b=two#top", true},
      {"HTTPS://EXAMPLE.INVALID/", true},
      {"mailto:someone@example.invalid?subject=Hi", true},
      {"mailto:", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.invalid/", false},
      {"-https://example.invalid/", false},
      {"--help", false},
      {"-", false},
      {"https:", false},
      {"https:/example.invalid", false},
      {"https://", false},
      {"example.invalid", false},
      {"https://example.invalid/a b", false},
      {"https://example.invalid/\nfile:///etc/passwd", false},
      {"https://example.invalid/\t", false},
      {"https://example.invalid/\x7f", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesktopOs::isOpenableUrl(c.url), c.openable) << c.url;
  }
  // The prefix alone is 24 characters, so this address is 24 over kMaxUrlLength.
  EXPECT_FALSE(DesktopOs::isOpenableUrl("https://example.invalid/" + std::string(DesktopOs::kMaxUrlLength, 'a')));
}

// The address is full of shell syntax. If a shell ever evaluated it, the touch would create the
// trap file; ${IFS} stands in for the space, which isOpenableUrl would refuse.
TEST_F(DesktopOsTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  const std::string record = dir_.file("opened");
  const std::string trap = dir_.file("shell-ran");
  recordOpenerInto(record);
  const std::string url = "https://example.invalid/?q=$(touch${IFS}" + trap + ")&x=`true`;'\"|*";
  ASSERT_TRUE(DesktopOs::openUrl(url));
  // The opener is a separate process, so its record is complete only after this wait.
  DesktopOs::waitOpeners();
  // The leading 1 is the argument count: the address arrived whole, neither split nor expanded.
  EXPECT_EQ(testsupport::readFile(record), "1\n" + url + "\n");
  EXPECT_FALSE(testsupport::fileExists(trap));
}

// Tries both the call that reports a refusal and the UtilityOs one, whose result is not looked at.
TEST_F(DesktopOsTest, RefusedAddressesStartNothing) {
  const std::string record = dir_.file("opened");
  recordOpenerInto(record);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-a", "--version"}) {
    EXPECT_FALSE(DesktopOs::openUrl(url)) << url;
    UtilityOs::openUrl(url);
  }
  // Waiting before looking for the record means that an opener started by mistake would have had
  // time to write it.
  DesktopOs::waitOpeners();
  EXPECT_FALSE(testsupport::fileExists(record));
}

TEST_F(DesktopOsTest, AMissingOpenerIsAFailureNotACrash) {
  DesktopOs::setOpener({dir_.file("no-such-opener")});
  EXPECT_FALSE(DesktopOs::openUrl("https://example.invalid/"));
  // Must return as well when the opener could not be started.
  DesktopOs::waitOpeners();
}

TEST_F(DesktopOsTest, MailIsAMailtoAddressWithEncodedFields) {
  const struct {
    const char* to;
    const char* subject;
    const char* body;
    const char* url;
  } cases[] = {
      {"team@example.invalid", "", "", "mailto:team@example.invalid"},
      {"team@example.invalid", "Hello & bye?", "", "mailto:team@example.invalid?subject=Hello%20%26%20bye%3F"},
      {"team@example.invalid", "", "Line 1\nLine 2 \u00e9", "mailto:team@example.invalid?body=Line%201%0ALine%202%20%C3%A9"},
      {"a?b=c@example.invalid", "s", "b+c", "mailto:a%3Fb%3Dc@example.invalid?subject=s&body=b%2Bc"},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopOs::mailtoUrl(c.to, c.subject, c.body), c.url) << c.url;

  const std::string record = dir_.file("opened");
  recordOpenerInto(record);
  // Null texts count as empty: the recorded address has a subject and no body.
  UtilityOs::sendEmail("team@example.invalid", "Hi there", nullptr, nullptr);
  DesktopOs::waitOpeners();
  EXPECT_EQ(testsupport::readFile(record), "1\nmailto:team@example.invalid?subject=Hi%20there\n");
}
