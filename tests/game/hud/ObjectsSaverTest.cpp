// Object savers: the record of a security machine or camera, marked when the object reports its
// change, and a loaded slot putting each object into its saved state through its own component.
#include "game/hud/ObjectsSaver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/game/mission/ObjectiveMachineFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using machine_test::MachineScene;
using machine_test::MachineSettings;

// The second machine of the loading test stands at z = 20, well away from this one.
const engine::Vector3 kMachineAt{0.f, 0.f, 6.f};

// Stands in for the camera's controller: remembers the silent destroys it was asked for.
class CameraStandIn : public engine::Behaviour, public SavableCamera {
public:
    // Keeps one entry per call, so a test can check both how often the camera was destroyed and
    // which saver asked for it.
    std::vector<ObjectsSaver*> destroyedBy;
    void DestroyCamera(ObjectsSaver* saver) override { destroyedBy.push_back(saver); }
};

// The object may already be active when the saver is added. The fields are filled in straight
// afterwards, before the engine steps, so the saver's first frame sees them.
ObjectsSaver* AddSaver(GameObject& go, const std::string& key, bool isCamera) {
    auto* saver = go.AddComponent<ObjectsSaver>();
    saver->key = key;
    saver->isCamera = isCamera;
    return saver;
}

} // namespace

TEST(ObjectsSaver, EveryFinishedMachineMarksItsRecordForTheNextSave) {
    // Both kinds of machine must report their end to the saver. Each pass builds a new scene, so
    // the record is again at index 0.
    for (const bool door : {false, true}) {
        SCOPED_TRACE(door ? "door machine" : "plain machine");
        MachineScene s;
        MachineSettings settings;
        settings.isDoor = door;
        settings.isObjectiveMachine = true;
        settings.objectiveIndex = 1;
        ObjectiveMachine* m = s.AddMachine("Machine", kMachineAt, settings);
        AddSaver(m->gameObject(), "machine_1", false);
        // The record is made during this step and starts out unmarked.
        s.engine.Step();
        ASSERT_EQ(s.manager->objData.size(), 1u);
        EXPECT_EQ(s.manager->objData[0].obj, &m->gameObject());
        EXPECT_FALSE(s.manager->objData[0].destroy);

        s.WalkInto(*m);
        // A finished machine disables itself, which serves as the end signal. The assertion that
        // follows stops the test if the hold ended without that.
        s.HoldUntil([&] { return !m->enabled; });
        ASSERT_FALSE(m->enabled) << "the machine finished";
        EXPECT_TRUE(s.manager->objData[0].destroy);
        // The slot is chosen only after the machine has finished, so the save has to read the slot
        // number when it runs. The key becomes "machine_1_destroy4".
        PlayerPrefs::SetInt("saveSlot", 4);
        s.manager->SaveMyAIDataToPrefs();
        EXPECT_EQ(PlayerPrefs::GetInt("machine_1_destroy4"), 1);
        EXPECT_TRUE(s.engine.log().Errors().empty()) << s.engine.log().Errors().front();
    }
}

TEST(ObjectsSaver, ALoadedSlotRestoresMachinesAndCamerasThroughTheirOwnComponents) {
    MachineScene s;
    PlayerPrefs::SetInt("playloadedGame", 1);
    PlayerPrefs::SetInt("saveSlot", 5);
    // All four are stored as destroyed in slot 5, although two of them sit on objects that cannot
    // carry the change out.
    for (const char* key : {"door_1", "cam_1", "wrongkind_1", "nocam_1"})
        PlayerPrefs::SetInt(std::string(key) + "_destroy5", 1);
    PlayerPrefs::SetInt("cam_2_destroy4", 1); // another slot

    MachineSettings settings;
    settings.isDoor = true;
    settings.isObjectiveMachine = true;
    // The machine's index counts from 1 while Objective() counts from 0, so index 2 is checked
    // below as Objective(1), and the other machine's 3 as Objective(2).
    settings.objectiveIndex = 2;
    ObjectiveMachine* door = s.AddMachine("Door", kMachineAt, settings);
    AddSaver(door->gameObject(), "door_1", false);
    settings.isDoor = false;
    settings.objectiveIndex = 3;
    ObjectiveMachine* other = s.AddMachine("Other", {0.f, 0.f, 20.f}, settings);
    AddSaver(other->gameObject(), "wrongkind_1", true); // a camera saver on a machine
    GameObject* camera = GameObject::Create("Camera1");
    auto* controller = camera->AddComponent<CameraStandIn>();
    ObjectsSaver* cameraSaver = AddSaver(*camera, "cam_1", false);
    // Set after the saver was added but before the first step, and the camera is still expected to
    // be destroyed: what counts is the value at the first frame.
    cameraSaver->isCamera = true;
    GameObject* camera2 = GameObject::Create("Camera2");
    auto* controller2 = camera2->AddComponent<CameraStandIn>();
    AddSaver(*camera2, "cam_2", true);
    AddSaver(*GameObject::Create("Bare"), "nocam_1", true); // no controller: nothing applies
    s.engine.Step();

    EXPECT_TRUE(door->isUnLocked);
    // The restored door is unlocked and its whole object is switched off, unlike the machine with
    // the wrong kind of saver, which stays active and locked.
    EXPECT_FALSE(door->gameObject().activeSelf());
    EXPECT_TRUE(s.Objective(1)) << "complete again, without its banner";
    EXPECT_FALSE(s.BannerShown());
    EXPECT_FALSE(other->isUnLocked);
    EXPECT_TRUE(other->gameObject().activeSelf());
    EXPECT_FALSE(s.Objective(2));
    // Exactly one call, made with the camera's own saver.
    EXPECT_EQ(controller->destroyedBy, (std::vector<ObjectsSaver*>{cameraSaver}));
    EXPECT_TRUE(controller2->destroyedBy.empty());
    ASSERT_EQ(s.manager->objData.size(), 5u);
    // The mark follows the stored value alone. "wrongkind_1" and "nocam_1" are marked although
    // nothing was applied to their objects, so the next save keeps them as destroyed.
    for (const ObjectData& record : s.manager->objData)
        EXPECT_EQ(record.destroy, record.key != "cam_2") << record.key;
    EXPECT_TRUE(s.engine.log().Errors().empty()) << s.engine.log().Errors().front();
}

TEST(ObjectsSaver, AnEmptyKeyIsLoggedAndNeverMarked) {
    MachineScene s;
    GameObject* first = GameObject::Create("CamA");
    GameObject* second = GameObject::Create("CamB");
    ObjectsSaver* nameless = AddSaver(*first, "", true);
    AddSaver(*second, "", true);
    s.engine.Step();
    const auto errors = s.engine.log().Errors();
    // Two empty keys are not reported as a shared key as well, which would have made a third
    // error.
    ASSERT_EQ(errors.size(), 2u) << "each empty key once";
    EXPECT_NE(errors[0].find("'CamA'"), std::string::npos) << errors[0];
    nameless->DestroyHook();
    EXPECT_FALSE(s.manager->objData[0].destroy);
    PlayerPrefs::SetInt("saveSlot", 1);
    s.manager->SaveMyAIDataToPrefs();
    // The record is still saved under its empty key, as 0. The default of -1 would show up if
    // nothing had been written.
    EXPECT_EQ(PlayerPrefs::GetInt("_destroy1", -1), 0);
}

TEST(ObjectsSaver, ASharedKeyIsLoggedNamingBothObjects) {
    MachineScene s;
    // The hook is called before any frame has run, and the mark must still be there when the game
    // is saved.
    AddSaver(*GameObject::Create("CamA"), "cam", true)->DestroyHook();
    ObjectsSaver* b = AddSaver(*GameObject::Create("CamB"), "cam", true);
    s.engine.Step();
    const auto errors = s.engine.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"cam\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'CamB'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'CamA'"), std::string::npos) << errors[0];
    // A mark is looked up by key and lands on the first record that has it, so CamB's own record
    // stays unmarked.
    b->DestroyHook();
    PlayerPrefs::SetInt("saveSlot", 1);
    s.manager->SaveMyAIDataToPrefs();
    // The unmarked second record must not overwrite the 1 of the first one under the same key.
    EXPECT_EQ(PlayerPrefs::GetInt("cam_destroy1"), 1);
    EXPECT_TRUE(s.manager->objData[0].destroy);
    EXPECT_FALSE(s.manager->objData[1].destroy) << "the second record is never updated";
}
