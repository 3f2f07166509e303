/*
 * Tracks how much of a word has been spelled and ends the level when it is complete. Captured
 * letters arrive as events and go to addLetter, which fills places in the view string and compares
 * it with completeString. The view string is the only record of progress, with blanks for open
 * places, and its positions correspond to those of completeString.
 */
#include "gameplay/CapturedString.h"

#include <cctype>
#include <utility>

#include "engine/LogManager.h"
#include "engine/WorldManager.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/LevelChange.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"

namespace {

const char WILDCARD = '*';

std::string upperCased(std::string word) {
  for (char& ch : word) {
    // The cast is needed because toupper is undefined for most negative values, which a plain char
    // may hold.
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return word;
}

}  // namespace

CapturedString::CapturedString(std::string word) {
  setType(CAPTURED_STRING_TYPE);
  registerInterest(CAPTURED_LETTER_EVENT);
  setLocation(TOP_CENTER);
  // The word has to be set first, since its length gives the number of blanks.
  setCompleteString(std::move(word));
  setViewString(std::string(completeString.size(), ' '));
}

int CapturedString::eventHandler(Event* event) {
  if (event->getTypeId() != CAPTURED_LETTER_EVENT_ID) {
    return 0;
  }
  addLetter(static_cast<EventCapturedLetter*>(event)->getCapturedLetter());
  return 1;
}

void CapturedString::addLetter(char letter) {
  std::string spelled = getViewString();
  // A move can bring several letters at once; the one that completes the word ends the level,
  // and the rest must not end it a second time.
  if (spelled == completeString) {
    return;
  }
  if (letter == WILDCARD) {
    const size_t open = spelled.find(' ');
    const size_t at = open == std::string::npos ? 0 : open;
    if (at < spelled.size()) {
      spelled[at] = completeString[at];
    }
  } else {
    size_t at = completeString.find(letter);
    if (at == std::string::npos) {
      return;
    }
    // For HELLO the first L goes to index 2 and the second to index 3; a third finds no place left
    // and changes nothing.
    while (at != std::string::npos && spelled[at] == letter) {
      at = completeString.find(letter, at + 1);
    }
    if (at != std::string::npos) {
      spelled[at] = letter;
    }
  }
  setViewString(spelled);
  if (spelled != completeString) {
    return;
  }

  LogManager::getInstance().writeLog("Completed string!\n");
  // The hero is still in the world after the win, so it stops being solid to keep later contacts
  // from affecting it.
  const ObjectList heroes = objectsOfType(HERO_TYPE);
  for (ObjectListIterator walk = heroes.createIterator(); !walk.isDone(); walk.next()) {
    walk.currentObject()->setSolidness(NOT_SOLID);
  }
  new LevelChange(levelAfterWin(LevelHandler::getInstance()->getLevel()));
}

void CapturedString::setCompleteString(std::string word) {
  completeString = upperCased(std::move(word));
}

std::string CapturedString::getCompleteString() const {
  return completeString;
}

void CapturedString::draw() {
  drawText(getBorder() ? " " + getViewString() + " " : getViewString());
}
