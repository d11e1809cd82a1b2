/*
 * Tracks the most recently constructed application, and forgets it only when that same object is
 * destroyed.
 */
#include "engine/core/Application.h"

namespace eng {

Application* Application::s_instance = nullptr;

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

} // namespace eng
