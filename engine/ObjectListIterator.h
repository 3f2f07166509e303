#ifndef ENGINE_OBJECTLISTITERATOR_H
#define ENGINE_OBJECTLISTITERATOR_H

class Object;
class ObjectList;

// Walks one list from its first item. It reads the live list at every step and keeps no
// snapshot: pointers appended during a walk are visited; to change a list while walking it,
// walk a copy.
class ObjectListIterator {
 public:
  // Positioned at the first item of the list, which is not owned.
  explicit ObjectListIterator(const ObjectList* list);

  // Back to the first item.
  void first();
  // On to the next item.
  void next();
  // True once the position is not below the list's current count.
  bool isDone() const;
  // The pointer at the current position; meaningful only while isDone() is false.
  Object* currentObject() const;

 private:
  int index;
  const ObjectList* list;
};

#endif  // ENGINE_OBJECTLISTITERATOR_H
