/*
 * Links small command tables through `linkInGroupOrder` and records the texts that reach the
 * registrar, to show that registration follows the group's own order and that bad tables are
 * refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {
namespace {

// Keeps only the text of each registration, in order of arrival. `group()` names the group being
// linked.
class RecordingRegistrar final : public Registrar {
public:
    std::vector<std::string> texts;

protected:
    void add(const Registration& registration) override { texts.push_back(registration.text); }
    guest::GuestAddr stubFor(const guest::HostFunction&) override { return 0; }
    const char* group() const override { return "vexil3d"; }
};

void hideEntity(int32_t) {}
int32_t createPivot(int32_t) { return 0; }
int32_t copyEntity(int32_t, int32_t) { return 0; }
void notACommand(int32_t) {}

TEST(CommandTable, TablesLinkInTheGroupsOrder) {
    // HideEntity comes first both within its table and among the tables, yet must be registered
    // last.
    const CommandLink late[] = {command<&hideEntity>("HideEntity%entity"),
                                command<&createPivot>("%CreatePivot%parent=0")};
    const CommandLink early[] = {command<&copyEntity>("%CopyEntity%entity%parent=0")};
    RecordingRegistrar r;
    linkInGroupOrder(r, {late, early});
    EXPECT_EQ(r.texts,
              (std::vector<std::string>{"%CreatePivot%parent=0", "%CopyEntity%entity%parent=0", "HideEntity%entity"}));
}

TEST(CommandTable, UnknownOrTwiceLinkedCommandsAreRefused) {
    const CommandLink unknown[] = {command<&notACommand>("HideEntities%entity")};
    const CommandLink pivot[] = {command<&createPivot>("%CreatePivot%parent=0")};
    RecordingRegistrar r;
    EXPECT_THROW(linkInGroupOrder(r, {unknown}), std::logic_error);
    // Each table is valid alone; passing it twice links the same command twice.
    EXPECT_THROW(linkInGroupOrder(r, {pivot, pivot}), std::logic_error);
}

}  // namespace
}  // namespace vexil::engine3d
