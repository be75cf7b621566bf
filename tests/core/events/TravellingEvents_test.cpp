// Byte forms of the events that travel to a multiplayer peer.

#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Bytes are read as unsigned, so 0xff prints as ff and each one takes exactly two digits.
std::string hex(const std::string& bytes) {
    std::string out;
    char cell[4];
    for (const unsigned char c : bytes) {
        std::snprintf(cell, sizeof cell, "%02x ", c);
        out += cell;
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

// Takes the event by reference and leaves it alive, so the caller can compare its byteCount with
// the size of the returned bytes.
std::string written(Event& event) {
    std::stringbuf buffer;
    event.serialize(buffer);
    return buffer.str();
}

} // namespace

TEST(TravellingEvents, WrittenBytesAndByteCount) {
    // Sizes are spelled out by field. The position form has a 4-byte name length, an empty name,
    // two vectors of three doubles (24 each), an 8-byte time and a 4-byte flag, 64 in all. The pod
    // form carries three vectors and no flag: 4 + 3 + 72 + 8 = 87.
    const struct {
        const char* what;
        std::function<std::unique_ptr<Event>()> make;
        const char* bytes; // nullptr: only the size is checked
        std::size_t size;
    } cases[] = {
        {"game started 7", [] { return std::make_unique<RemoteGameStartedRunEv>(7); }, "07 00 00 00", 4},
        {"chat abc", [] { return std::make_unique<RemoteChatMessageEv>("abc"); }, "03 00 00 00 61 62 63", 7},
        {"transmit", [] { return std::make_unique<TransmitChatMessageEv>("hi", "x"); },
         "02 00 00 00 68 69 01 00 00 00 78", 11},
        {"position, empty id", [] { return std::make_unique<PositionDataMpEv>(); }, nullptr,
         4 + 0 + 24 + 24 + 8 + 4},
        {"pod position", [] { return std::make_unique<PODPositionDataMpEv>(1.0, "pod"); }, nullptr,
         4 + 3 + 72 + 8},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Event> event = c.make();
        const std::string bytes = written(*event);
        EXPECT_EQ(bytes.size(), c.size) << c.what;
        if (c.bytes != nullptr) {
            EXPECT_EQ(hex(bytes), c.bytes) << c.what;
        }
        // Read after written() has run, because the count comes from the serialization in these
        // forms.
        EXPECT_EQ(event->byteCount(), static_cast<std::int32_t>(c.size)) << c.what;
    }
}

TEST(TravellingEvents, PositionFieldsTravelInOrderWithoutTheThirdVector) {
    PositionDataMpEv sent(2.5, "ship", Vec3d(1, 2, 3), Vec3d(4, 5, 6), -3);
    // Set to something other than zero, so that the zero vector found in the received event proves
    // this field was not sent.
    sent.third = Vec3d(7, 8, 9);
    std::stringbuf buffer;
    sent.serialize(buffer);
    // The flag is the last int32 of the form.
    EXPECT_EQ(hex(buffer.str().substr(buffer.str().size() - 4)), "fd ff ff ff");

    PositionDataMpEv received;
    ASSERT_TRUE(received.deserialize(buffer));
    EXPECT_TRUE(received.wasRead());
    EXPECT_EQ(received.entityName, "ship");
    EXPECT_EQ(received.position, Vec3d(1, 2, 3));
    EXPECT_EQ(received.lookAt, Vec3d(4, 5, 6));
    EXPECT_EQ(received.third, Vec3d::zero);
    EXPECT_EQ(received.time, 2.5);
    EXPECT_EQ(received.flag, -3);
}

// Each block reads into a second, freshly made event, so a matching value can only have come
// through the bytes. Fields of the same type get different values, which makes a swapped pair
// show.
TEST(TravellingEvents, EveryFormReadsBackWhatItWrote) {
    {
        RemoteGameStartedRunEv sent(7), received;
        std::stringbuf buffer(written(sent));
        ASSERT_TRUE(received.deserialize(buffer));
        EXPECT_EQ(received.commMode, 7);
        EXPECT_TRUE(received.wasRead());
    }
    {
        RemoteChatMessageEv sent("abc"), received;
        std::stringbuf buffer(written(sent));
        ASSERT_TRUE(received.deserialize(buffer));
        EXPECT_EQ(received.getString(), "abc");
        EXPECT_TRUE(received.wasRead());
    }
    {
        TransmitChatMessageEv sent("PART #DEDU", "peer"), received;
        std::stringbuf buffer(written(sent));
        ASSERT_TRUE(received.deserialize(buffer));
        EXPECT_EQ(received.chatLine, "PART #DEDU");
        EXPECT_EQ(received.target, "peer");
    }
    {
        // The three vectors all differ, so reading them back in another order would fail.
        PODPositionDataMpEv sent(9.25, "pod7", Vec3d(1, 0, -1), Vec3d(0, 1, 0), Vec3d(-2, 0, 2)), received;
        std::stringbuf buffer(written(sent));
        ASSERT_TRUE(received.deserialize(buffer));
        EXPECT_EQ(received.entityName, "pod7");
        EXPECT_EQ(received.position, Vec3d(1, 0, -1));
        EXPECT_EQ(received.lookAt, Vec3d(0, 1, 0));
        EXPECT_EQ(received.velocity, Vec3d(-2, 0, 2));
        EXPECT_EQ(received.time, 9.25);
    }
}

TEST(TravellingEvents, TruncatedFormsFailToRead) {
    RemoteChatMessageEv chat("abcdef");
    // The whole form is 10 bytes. The first 6 keep the length, which still says 6, but only "ab"
    // of the text.
    std::stringbuf chatBytes(written(chat).substr(0, 6));
    EXPECT_FALSE(RemoteChatMessageEv().deserialize(chatBytes));

    PODPositionDataMpEv pod(1, "p");
    // The whole form is 4 + 1 + 72 + 8 = 85 bytes, so 40 of them cannot hold all three vectors.
    std::stringbuf podBytes(written(pod).substr(0, 40));
    EXPECT_FALSE(PODPositionDataMpEv().deserialize(podBytes));
}

TEST(TravellingEvents, OfferWritesBothWholeFields) {
    OfferWubEv offer;
    // The count is already 512 before anything is written: two fields of 256 bytes, whatever text
    // they hold.
    EXPECT_EQ(offer.byteCount(), 512);
    OfferWubEv::setText(offer.shownName, "Dragon");
    // Fills the field with a visible character first, to show that setText writes the text and its
    // terminator and leaves the rest as it was.
    offer.typeId.fill('x');
    OfferWubEv::setText(offer.typeId, "T1");
    const std::string bytes = written(offer);
    ASSERT_EQ(bytes.size(), 512u);
    // The explicit length 7 keeps the terminator in the expected string.
    EXPECT_EQ(bytes.substr(0, 7), std::string("Dragon\0", 7));
    // What follows a terminator travels too.
    EXPECT_EQ(bytes.substr(256, 4), std::string("T1\0x", 4));
    // Still 512 after a write, so serializing does not add to the count here.
    EXPECT_EQ(offer.byteCount(), 512);

    // The read form consumes nothing.
    std::stringbuf buffer(bytes);
    OfferWubEv received;
    EXPECT_TRUE(received.deserialize(buffer));
    EXPECT_EQ(buffer.in_avail(), 512);
}

TEST(TravellingEvents, OfferTextIsCutToFitItsField) {
    OfferWubEv offer;
    // A field of 256 bytes takes 255 characters and the terminator; the other 45 are dropped.
    OfferWubEv::setText(offer.shownName, std::string(300, 'a'));
    EXPECT_EQ(OfferWubEv::textOf(offer.shownName), std::string(255, 'a'));
}

// googletest makes a new fixture object for each test, so every test works in its own temporary
// directory.
class TravellingPackage : public testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(TravellingPackage, ExchangeWritesLengthAndPackageThenDeletesIt) {
    const std::string package = dir.file("temp.wbp");
    testsupport::writeFile(package, "PK\x03\x04 rest of the package");
    ExchangeDeduEv exchange;
    exchange.packagePath = package;
    // Shorter than the file on purpose: byteLength, not the file size, decides how much is sent.
    // The six bytes are P, K, 03, 04, a space and r, and with the 4-byte length the count becomes
    // 10.
    exchange.byteLength = 6;
    const std::string bytes = written(exchange);
    EXPECT_EQ(hex(bytes), "06 00 00 00 50 4b 03 04 20 72");
    EXPECT_EQ(exchange.byteCount(), 10);
    EXPECT_FALSE(std::filesystem::exists(package));
}

TEST_F(TravellingPackage, ExchangeOfLengthZeroWritesFourZeroBytesAndDeletesTheFile) {
    const std::string package = dir.file("empty.wbp");
    testsupport::writeFile(package, "");
    // byteLength is left at its initial value, which the four zero bytes below show to be 0.
    ExchangeDeduEv exchange;
    exchange.packagePath = package;
    EXPECT_EQ(hex(written(exchange)), "00 00 00 00");
    EXPECT_EQ(exchange.byteCount(), 4);
    EXPECT_FALSE(std::filesystem::exists(package));
}

TEST_F(TravellingPackage, ExchangeFailsWithoutWritingWhenThePackageIsMissingOrShort) {
    ExchangeDeduEv missing;
    missing.packagePath = dir.file("absent.wbp");
    missing.byteLength = 4;
    std::stringbuf buffer;
    EXPECT_THROW(missing.serialize(buffer), Exception);
    // Nothing may reach the peer before the package is known to be usable, not even the length.
    // The empty buffer also lets the second case share it.
    EXPECT_EQ(buffer.str(), "");

    const std::string shortFile = dir.file("short.wbp");
    testsupport::writeFile(shortFile, "abc");
    ExchangeDeduEv tooLong;
    tooLong.packagePath = shortFile;
    tooLong.byteLength = 10;
    EXPECT_THROW(tooLong.serialize(buffer), Exception);
    EXPECT_EQ(buffer.str(), "");
    // The file is deleted only after a successful write, so a failed exchange keeps the package.
    EXPECT_TRUE(std::filesystem::exists(shortFile));
}

TEST_F(TravellingPackage, ExchangedPackageArrivesAsTempWbpInTheInstallFolder) {
    const std::string package = dir.file("out.wbp");
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The cast keeps the low byte, so index 37 gives 259 - 256 = 3. As 7 is odd, every run of
        // 256 bytes holds each byte value once, zeros included, which would expose text handling
        // or a cut at a zero byte.
        content[i] = static_cast<char>(i * 7);
    }
    testsupport::writeFile(package, content);
    ExchangeDeduEv exchange;
    exchange.packagePath = package;
    exchange.byteLength = static_cast<std::int32_t>(content.size());
    std::stringbuf wire(written(exchange));

    const std::filesystem::path install = dir.path() / "install";
    std::filesystem::create_directory(install);
    ::setenv("DEDU_CONFIG_HOME", dir.path().c_str(), 1);
    // Must stay alive during the read below, because deserialize needs a current root controller
    // to find the install folder.
    GlobalControl root(nullptr);
    ::unsetenv("DEDU_CONFIG_HOME");
    root.setPaths(install.string(), install.string());
    // The receiving class differs from the sending one: it reads the form that ExchangeDeduEv
    // writes.
    RemoteExchangeDeduEv received;
    ASSERT_TRUE(received.deserialize(wire));
    EXPECT_EQ(received.getString(), (install / "temp.wbp").string());
    EXPECT_EQ(received.byteLength, exchange.byteLength);
    EXPECT_EQ(testsupport::readFile(install / "temp.wbp"), content);
    // The package form goes around the primitives and leaves the read flag alone.
    EXPECT_FALSE(received.wasRead());
    // A received package is not sent on: serializing this event writes no bytes.
    EXPECT_EQ(written(received), "");
}

TEST_F(TravellingPackage, ReceivedPackageWithABadLengthFailsCleanly) {
    const std::filesystem::path target = dir.path() / "temp.wbp";
    // A negative or incomplete length fails before the file is created. A length that is merely
    // too large, such as 0x64 = 100 with 10 bytes following, fails after the bytes that did arrive
    // have been stored, so a partial file stays behind.
    const struct {
        const char* what;
        std::string wire;
        bool fileMade;
        std::string fileHolds;
    } cases[] = {
        {"negative length", std::string("\xff\xff\xff\xff", 4) + "abc", false, ""},
        {"longer than received", std::string("\x64\x00\x00\x00", 4) + "0123456789", true, "0123456789"},
        {"huge length", std::string("\xff\xff\xff\x7f", 4) + "xy", true, "xy"},
        {"no length", std::string("\x01\x00", 2), false, ""},
    };
    for (const auto& c : cases) {
        // Clears what an earlier case left, so that the existence check speaks for this case
        // alone.
        std::filesystem::remove(target);
        std::stringbuf wire(c.wire);
        RemoteExchangeDeduEv received;
        // Called with the folder directly, so these cases need no root controller.
        EXPECT_FALSE(received.readPackage(wire, dir.path().string())) << c.what;
        EXPECT_EQ(std::filesystem::exists(target), c.fileMade) << c.what;
        if (c.fileMade) {
            EXPECT_EQ(testsupport::readFile(target), c.fileHolds) << c.what;
        }
    }
}

TEST(TravellingEvents, ReceivedPackageNeedsTheRootController) {
    // A controller left alive by another test would supply a folder and defeat this case. The zero
    // length below is a valid form, so the refusal comes from the missing controller.
    ASSERT_EQ(GlobalControl::current(), nullptr);
    std::stringbuf wire(std::string("\x00\x00\x00\x00", 4));
    EXPECT_FALSE(RemoteExchangeDeduEv().deserialize(wire));
}
