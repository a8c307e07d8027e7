#pragma once

class GuidePresenter;
class ModalWatcher;

// Walks the kitchen's day as the guide tells it, from the main window of a fresh database, and
// saves a picture of each window the guide shows.
void RunGuideTour(GuidePresenter& presenter, ModalWatcher& watcher);
