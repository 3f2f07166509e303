/*
 * Creates one GameStart and keeps no pointer to it, so nothing here deletes it.
 */
#include "program/FirstObjects.h"

#include "gameplay/GameStart.h"

void populateWorld() {
  new GameStart;
}
