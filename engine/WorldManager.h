#ifndef ENGINE_WORLDMANAGER_H
#define ENGINE_WORLDMANAGER_H

#include "engine/Box.h"
#include "engine/Manager.h"
#include "engine/ObjectList.h"
#include "engine/Position.h"
#include "engine/SceneGraph.h"

class Object;

// Owns the game world: every object, the world boundary, the view shown on the screen, the
// objects waiting to be deleted and a pending level change. Each frame the game loop calls
// update() (move, collide, delete, switch level) and then draw().
//
// Its interest table holds every event type but step, keyboard and mouse; game code delivers
// those events through onEvent. Collision and out-of-screen events bypass the table and go
// straight to the objects concerned.
class WorldManager : public Manager {
 public:
  static WorldManager& getInstance();

  // Answers false for every type.
  bool isValid(std::string eventType) const override;
  // Empties the deletion list and marks the manager started; returns 0.
  int startUp() override;
  // Deletes every persistent object and every object of the current level.
  void shutDown() override;

  // Only the Object constructor and destructor call these; they return the scene graph's result.
  int insertObject(Object* object);
  int removeObject(Object* object);

  // The persistent objects followed by the current level's, by value.
  ObjectList getAllObjects() const;

  // Moves every object of the persistent and current slots by its velocity, then deletes the
  // objects marked for deletion, then sends "__cleanedup__" (EventCleanedUp), then applies a
  // requested level change.
  void update();
  // Draws the visible objects from altitude MAX_ALTITUDE down to 0, so altitude 0 is in front.
  void draw();

  // Marks the object for deletion at the end of this frame's update. Returns 0 when it is
  // marked (or already was), -1 when the deletion list is full.
  int markForDelete(Object* object);

  // The solid objects, other than the object itself, that its box would meet at `where`.
  ObjectList isCollision(Object* object, Position where) const;
  // Moves the object to `where`, sending collision events to both objects and an out-of-screen
  // event to the mover. Returns 0 when moved, -1 when two blocking objects refused the move.
  int moveObject(Object* object, Position where);

  Box getBoundary() const;
  void setBoundary(Box boundary);
  Box getView() const;
  void setView(Box view);
  // Centres the view on the position, keeping it within the boundary.
  void setViewPosition(Position where);
  // Keeps the view centred on the object from now on, or on nothing for null. Returns 0, or
  // -1 (following unchanged) when the object is not in the persistent or current level.
  int setViewFollowing(Object* object);

  // The scene graph, for the objects' list updates and the level scripts.
  SceneGraph* getSceneGraph();
  // The current level (not a pending one).
  int getLevel() const;
  // Makes the level current at the end of the next update. Returns 0, or -1 (nothing
  // recorded) outside 0 to MAX_LEVEL; 0 means no change.
  int setLevel(int level);

 private:
  WorldManager();

  ObjectList markedForDeletion;
  Box boundary;
  Box view;
  Object* viewFollowing;  // not owned
  SceneGraph sceneGraph;
  int pendingLevel;
};

// World cell to screen cell, by the corner of the world manager's view.
Position worldToView(Position p);
// Screen cell to world cell, by the corner of the world manager's view.
Position viewToWorld(Position p);

#endif  // ENGINE_WORLDMANAGER_H
