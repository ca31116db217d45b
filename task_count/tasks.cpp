// The tasks' storage, and the count of tasks that stand in order.
//
// Cost: one comparison and one addition a task taken. Checked against the
// one-by-one count in tests/tasks_test.cpp.

#include "tasks.h"

#include <cstdint>

#include "platform.h"
#include "task_storage.h"

Huge_pages<Task_storage> task_storage;
static const Huge_pages_hint storage_hint(task_storage);
Entry (&entries)[max_tasks + 1] = task_storage.value.entries;

// Bytes of the places: the room any object's bytes give, and the places are
// written as numbers only after reading.
unsigned char* reading_room()
{
    return reinterpret_cast<unsigned char*>(places);
}

std::int32_t count_taken_as_they_stand(std::int64_t level, std::int32_t count)
{
    return count < 1 ? 0
                     : static_cast<std::int32_t>(take_sorted(entries + 1, static_cast<std::uint32_t>(count), level));
}
