/*
 * Each press reads the network state the application reports and overrides it with the opposite,
 * so no separate on/off flag can drift from it. Update polls the key and OnGUI draws its label
 * from that same reading, in the editor only.
 */
#include "content/NetworkToggleKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Gui.h"

namespace content {

NetworkToggleKey& NetworkToggleKey::Ensure(engine::Engine& engine) {
    // Looking for an existing component first matters because two copies would both react to one
    // press and cancel each other out.
    if (auto* existing = engine.FindObjectOfType<NetworkToggleKey>(true)) return *existing;
    engine::GameObject& o = engine.CreateObject("NetworkToggleKey");
    engine.DontDestroyOnLoad(o);
    return o.AddComponent<NetworkToggleKey>();
}

void NetworkToggleKey::Toggle() {
    engine::Application& app = engine().application();
    bool online = app.internetReachability() != engine::NetworkReachability::NotReachable;
    // Restoring always reports a local network, whatever kind of connection was reported before
    // the cut.
    app.OverrideReachability(online ? engine::NetworkReachability::NotReachable
                                    : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Log::Info("Network toggle: the simulated network is now {}", online ? "off" : "on");
}

void NetworkToggleKey::Update() {
    if (engine().input().GetKeyDown(engine::Key::NetworkToggle)) Toggle();
}

void NetworkToggleKey::OnGUI() {
    const engine::Application& app = engine().application();
    if (!app.isEditor) return;
    bool online = app.internetReachability() != engine::NetworkReachability::NotReachable;
    engine::GUIStyle style;
    style.fontSize = 22;
    style.alignment = engine::TextAnchor::MiddleLeft;
    style.textColor = online ? engine::Color::White() : engine::Color{1.f, 0.45f, 0.4f, 1.f};
    engine::GUI::SetColor(engine::Color::White());
    engine::GUI::Label(engine::Rect{16.f, 12.f, 560.f, 36.f},
                       online ? "F9: network on (press to cut it)" : "F9: network OFF (press to restore)",
                       style);
}

}  // namespace content
