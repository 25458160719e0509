/*
 * Publishes the HUD's types to the reflection registry under text names, together with the methods
 * that may be called by name. Each chain of Method calls belongs to the type added just before it.
 * The text names are separate from the C++ identifiers, so renaming a method in C++ leaves its
 * published name unchanged until the string is edited too.
 */
#include "game/hud/HudComponents.h"

#include "engine/reflect/Registry.h"
#include "game/hud/EventNamee.h"
#include "game/hud/GameFinishStats.h"
#include "game/hud/MyAISaver.h"
#include "game/hud/ObjectsSaver.h"
#include "game/hud/StatusBar.h"

void RegisterHudComponents(engine::Registry& registry) {
    // The GameEvent entry below casts a plain number back to EventNamee, so these numbers have to
    // agree with the enumerators: 1 must be EnemyKilled for a control that sends 1 to raise the
    // kill count.
    registry.Enum<EventNamee>({{"EnemySpawned", 0}, {"EnemyKilled", 1}, {"TaskCompleted", 2}},
                              "EventNamee");
    // Scene controls (buttons, triggers) may call every operation of the status bar; the
    // statistic event is passed as its number.
    registry.Add<StatusBar>("StatusBar")
        .Method("GameEvent", [](StatusBar& s, int e) { s.GameEvent(EventNamee(e)); })
        .Method("taskcompelete", &StatusBar::taskcompelete)
        .Method("popup", &StatusBar::popup)
        .Method("UpdateGameStats", &StatusBar::UpdateGameStats)
        .Method("GameOver", &StatusBar::GameOver)
        .Method("GetGamePercent", &StatusBar::GetGamePercent)
        .Method("saveGame", &StatusBar::saveGame)
        .Method("Night", &StatusBar::Night)
        .Method("Thermal", &StatusBar::Thermal)
        .Method("OnAutoShootPress", &StatusBar::OnAutoShootPress)
        .Method("InitAutoShootStatus", &StatusBar::InitAutoShootStatus)
        .Method("UpdateBullets", &StatusBar::UpdateBullets)
        .Method("UpdateEnemys", &StatusBar::UpdateEnemys)
        .Method("UpdateHealth", &StatusBar::UpdateHealth)
        .Method("UpdateStamina", &StatusBar::UpdateStamina);
    // Just the button handlers are published; the page methods are run from OnEnable.
    registry.Add<GameFinishStats>("GameFinishStats")
        .Method("Restart", &GameFinishStats::Restart)
        .Method("MainMenu", &GameFinishStats::MainMenu)
        .Method("Next", &GameFinishStats::Next)
        .Method("OpenNext", &GameFinishStats::OpenNext);
    // ApplyData is not published for this saver or the next: it takes a record, which their load
    // methods build themselves.
    registry.Add<MyAISaver>("MyAISaver").Method("OnLoadAIData", &MyAISaver::OnLoadAIData);
    registry.Add<ObjectsSaver>("ObjectsSaver")
        .Method("DestroyHook", &ObjectsSaver::DestroyHook)
        .Method("OnLoadObjectData", &ObjectsSaver::OnLoadObjectData);
}
