/*
 * Checks the byte format that multiplay nodes exchange, and the rules by which a roster accepts
 * players and messages. The wire tests lean on one idea: encode and decode must be exact inverses,
 * so whatever decode accepts has to encode to the same bytes again, and a frame that is cut short
 * or claims more than it holds has to be refused. Discovery queries and answers have their own
 * functions and get smaller checks of the same sort. The roster test uses no bytes; its calls run
 * in order on one roster and build on each other.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/multiplay/Roster.h"
#include "platform/multiplay/Wire.h"

namespace vexil::multiplay {
namespace {

// Sample frames for the round trip, with an empty player name and a raw message body among them. A
// new frame type needs an entry here to get the round-trip and truncation checks.
std::vector<Frame> sampleFrames() {
    return {JoinRequest{"arena"},
            JoinAccept{3, 1, 3, 0x1122334455667788ull, {{2, 0x0100007F, 40000}}},
            JoinReject{RejectReason::WrongName},
            PeerHello{3, 42},
            Players{{{0x30001, "max"}, {0x30002, ""}}},
            PlayerCreated{{0x20001, "jo"}},
            PlayerDestroyed{0x20001},
            PlayerMessage{0x20001, 0, {1, 0, 2, 0, 0, 0, 0, 0, 44, 'h', 'i'}}};
}

TEST(MultiplayWire, EveryFrameSurvivesEncodingAndEveryTruncationIsRejected) {
    for (const Frame& frame : sampleFrames()) {
        std::vector<uint8_t> bytes = encode(frame);
        std::optional<Frame> decoded = decode(bytes);
        ASSERT_TRUE(decoded) << "kind " << int(bytes[3]);
        // Frames are compared through their bytes, so a field that decode loses or alters shows up
        // when encode writes it back.
        EXPECT_EQ(encode(*decoded), bytes);
        // A player message is whatever follows its 9-byte header, so only cuts into the
        // header make it invalid; every other frame has an exact length.
        size_t shortest =
            std::holds_alternative<PlayerMessage>(frame) ? kFrameHeaderBytes + kPlayerHeaderBytes : bytes.size();
        for (size_t cut = 0; cut < shortest; ++cut)
            EXPECT_FALSE(decode({bytes.data(), cut})) << "kind " << int(bytes[3]) << " cut at " << cut;
        if (!std::holds_alternative<PlayerMessage>(frame)) {
            bytes.push_back(0);
            EXPECT_FALSE(decode(bytes)) << "trailing byte accepted for kind " << int(bytes[3]);
        }
    }
}

TEST(MultiplayWire, ForeignVersionsKindsAndOversizedFramesAreRejected) {
    std::vector<uint8_t> message = encode(PlayerMessage{0x20001, 0, std::vector<uint8_t>(9, 0)});
    // Changes one byte in a fresh copy, so a refusal can only come from that byte.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = message;
        bytes[at] = value;
        return bytes;
    };
    EXPECT_FALSE(decode(with(0, 'X')));
    EXPECT_FALSE(decode(with(2, kProtocolVersion + 1)));
    EXPECT_FALSE(decode(with(3, 0)));
    EXPECT_FALSE(decode(with(3, 9)));

    // The limit is inclusive: a body of kMaxMessageBytes still decodes, and the single byte added
    // next makes the frame too long.
    std::vector<uint8_t> largest = encodePlayerMessage(std::vector<uint8_t>(kMaxMessageBytes, 7));
    EXPECT_TRUE(decode(largest));
    largest.push_back(7);
    EXPECT_FALSE(decode(largest));

    // Counts and lengths that claim more than the frame holds.
    std::vector<uint8_t> name = encode(JoinRequest{"arena"});
    // The name's length starts at byte 4, right after the header; 0xFF makes it claim 255 bytes
    // where 5 follow.
    name[4] = 0xFF;
    EXPECT_FALSE(decode(name));
    std::vector<uint8_t> list = encode(Players{{{0x30001, "a"}}});
    list[4] = 0xFF;
    list[5] = 0xFF;
    EXPECT_FALSE(decode(list));
    std::vector<uint8_t> longName = encode(PlayerCreated{{0x20001, std::string(kMaxNameBytes, 'n')}});
    EXPECT_TRUE(decode(longName));
    longName[8] = uint8_t(kMaxNameBytes + 1);  // the name's length field follows the id
    longName[9] = uint8_t((kMaxNameBytes + 1) >> 8);
    // The extra character makes the raised length true again, so only the kMaxNameBytes limit is
    // left to refuse the frame.
    longName.push_back('n');
    EXPECT_FALSE(decode(longName));
}

TEST(MultiplayWire, RandomGarbageNeverDecodesToAnInconsistentFrame) {
    // A fixed seed gives the same byte strings on each run, so a failure can be repeated.
    std::mt19937 random(12);
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> bytes(random() % 64);
        for (uint8_t& b : bytes) b = uint8_t(random());
        // Odd rounds get a valid magic and version; otherwise nearly all random input would stop
        // at those checks and the parsing behind them would hardly run.
        if (bytes.size() >= 3 && round % 2) {
            bytes[0] = kMagic0;
            bytes[1] = kMagic1;
            bytes[2] = kProtocolVersion;
        }
        std::optional<Frame> frame = decode(bytes);
        if (frame) {
            EXPECT_EQ(encode(*frame), bytes);
        }
    }
}

TEST(MultiplayWire, DiscoveryDatagrams) {
    EXPECT_TRUE(isQuery(encodeQuery()));
    std::vector<uint8_t> query = encodeQuery();
    query.push_back(0);
    EXPECT_FALSE(isQuery(query));
    std::optional<SessionAnswer> answer = decodeAnswer(encodeAnswer({"arena", 3}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->name, "arena");
    EXPECT_EQ(answer->players, 3u);
    std::vector<uint8_t> truncated = encodeAnswer({"arena", 3});
    truncated.pop_back();
    EXPECT_FALSE(decodeAnswer(truncated));
}

TEST(MultiplayRoster, ANodeSpeaksOnlyForPlayersItCreated) {
    Roster roster(1);
    ASSERT_TRUE(roster.add(1, makePlayerId(1, 1), "hal"));
    ASSERT_TRUE(roster.add(2, makePlayerId(2, 1), "jo"));
    EXPECT_FALSE(roster.add(2, makePlayerId(3, 1), "forged")) << "an id of another node";
    EXPECT_FALSE(roster.add(2, makePlayerId(2, 1), "again")) << "a known id";
    EXPECT_FALSE(roster.add(2, makePlayerId(2, 0), "serial 0"));
    EXPECT_FALSE(roster.add(0, 0, "node 0"));

    uint32_t hal = makePlayerId(1, 1), jo = makePlayerId(2, 1);
    EXPECT_TRUE(roster.mayDeliver(2, jo, 0));
    EXPECT_TRUE(roster.mayDeliver(2, jo, hal));
    EXPECT_FALSE(roster.mayDeliver(3, jo, 0)) << "node 3 speaking for jo";
    EXPECT_FALSE(roster.mayDeliver(2, makePlayerId(2, 2), 0)) << "a player node 2 never announced";
    EXPECT_FALSE(roster.mayDeliver(2, jo, jo)) << "addressed to a player of another node";
    EXPECT_FALSE(roster.mayDeliver(1, hal, 0)) << "this node's own player from outside";

    // Had this refused call still removed jo, removeOwnedBy below would have nothing to return.
    EXPECT_FALSE(roster.remove(3, jo));
    EXPECT_EQ(roster.removeOwnedBy(2), std::vector<uint32_t>{jo});
    EXPECT_FALSE(roster.isKnown(jo));
}

}  // namespace
}  // namespace vexil::multiplay
