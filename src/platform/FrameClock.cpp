/*
 * Counts and discards timer events up to the first other event, which stays queued.
 */
#include "platform/FrameClock.h"

int FrameClock::dropWaitingTicks(ALLEGRO_EVENT_QUEUE* queue) {
    int dropped = 0;
    ALLEGRO_EVENT next;
    while (al_peek_next_event(queue, &next) && next.type == ALLEGRO_EVENT_TIMER) {
        al_drop_next_event(queue);
        dropped++;
    }
    return dropped;
}
