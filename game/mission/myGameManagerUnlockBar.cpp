// The mission manager's part in the security machines: the current machine, the unlock bar, the
// hold-to-unlock button and the machine cut-in.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/mission/UnlockSecurityButton.h"
#include "game/mission/myGameManager.h"

namespace {

// The bar counts as full this far below the machine's `count`.
constexpr float kFullMargin = 0.2f;

engine::Animator& FigureAnimator(const engine::Ref<engine::GameObject>& figure) {
    return *engine::Ref<engine::Animator>(figure->GetComponent<engine::Animator>());
}

void PlaceAt(engine::GameObject& object, const engine::Transform& spot) {
    object.transform().SetPositionAndRotation(spot.position(), spot.rotation());
}

} // namespace

// ---- The machine the player stands at ----

void myGameManager::RegisterThisMachine(ObjectiveMachine* machine) {
    // A refusal at another machine never blocks this one; its own prerequisite is tested anew
    // at every step.
    avein = false;
    currentMachine = machine;
    sldr_ObjectiveBar->maxValue = float(machine->count);
    engine::Button& button = *btn_UnlockSecurity;
    engine::Image* picture = button.targetGraphic.As<engine::Image>().get();
    if (!picture) picture = button.GetComponent<engine::Image>();
    engine::Ref<engine::Image>(picture)->sprite = machine->spr_Objective;
    button.gameObject().SetActive(true);
}

void myGameManager::UnRegisterThisMachine(ObjectiveMachine* /*machine*/) {
    currentMachine = nullptr;
    btn_UnlockSecurity->gameObject().SetActive(false);
    sldr_ObjectiveBar->SetValue(0.f);
}

void myGameManager::PlayUnlockingSound(bool val) {
    ObjectiveMachine* machine = currentMachine.get();
    if (!machine) return;
    if (auto* sound = machine->GetComponent<engine::AudioSource>()) sound->enabled = val;
}

// ---- The unlock bar ----

void myGameManager::SetSecurityBarStats(bool status, float value) {
    engine::Slider& bar = *sldr_ObjectiveBar;
    bar.gameObject().SetActive(status);
    bar.SetValue(value);
}

void myGameManager::UpdateUnlockSecurityBar(UnlockSecurityButton* btn) {
    ObjectiveMachine& machine = *currentMachine;
    if (machine.isObjectivesToComplete) {
        if (!GetStatusOfObjective(machine.completedObjectIndex)) {
            avein = true;
            return;
        }
        avein = false;
    } else if (avein) {
        return;
    }

    if (!isSecurityMachineInit) {
        EnableSecondaryCamAndPlayer();
        isSecurityMachineInit = true;
    }
    engine::Slider& bar = *sldr_ObjectiveBar;
    if (!bar.gameObject().activeInHierarchy()) bar.gameObject().SetActive(true);
    // One step per frame, whatever the frame time.
    bar.SetValue(bar.value() + increasingOffset);
    if (bar.value() < bar.maxValue - kFullMargin) return;

    engine::Ref<UnlockSecurityButton>(btn)->SetIsPressed(false);
    isSecurityMachineInit = false;
    UnLockTheSecurity();
    btn_UnlockSecurity->gameObject().SetActive(false);
    SetSecurityBarStats(false, 0.f);
}

void myGameManager::UnLockTheSecurity() {
    FigureAnimator(thirdPersonModel).SetFloat("State", 0.f);
    currentMachine->UnlockedSecurity();
}

// ---- The machine cut-in ----

void myGameManager::EnableSecondaryCamAndPlayer() {
    SetFPSPlayer(false);
    const ObjectiveMachine& machine = *currentMachine;
    PlaceAt(*thirdPersonModel, *machine.thirdPersonPos);
    PlaceAt(*thirdPersonCam, *machine.cameraPos);
    thirdPersonModel->SetActive(true);
    FigureAnimator(thirdPersonModel).SetFloat("State", machine.animOffset);
    thirdPersonCam->SetActive(true);
}
