// What the game asks of the page it runs in (web/library.js, over web/page.js): the browser's
// storage of the profile, the page's own lines to the player, and the frame the page waits
// for. Only the browser's shell and services include this.
#pragma once

extern "C" {
// Whether a file of the profile changed since the last save, and if so, starts saving it to the
// browser's storage (IndexedDB): 1 when a save began.
int harrowmark_page_save_profile();
// 1 while a save is on its way to the browser's storage.
int harrowmark_page_saving();
// Tells the page that a frame was drawn (its number) and when the game quits.
void harrowmark_page_frame_drawn(long frame);
void harrowmark_page_quit();
// Whether this JavaScript runs in a page (not in Node).
int harrowmark_page_present();
// Whether the page's tests step the frames ("step" in the page's address).
int harrowmark_page_stepped();
// The page's safe area in CSS pixels (env(safe-area-inset-*)).
void harrowmark_page_safe_area(int* left, int* top, int* right, int* bottom);
}

// The device services of the page.
extern "C" {
// Whether the browser has a share sheet (the Web Share API).
int harrowmark_page_can_share();
// Opens the share sheet; the request's number, for harrowmark_page_share_result.
int harrowmark_page_share(const char* subject, const char* text);
// 0 while the player chooses, 1 shared, 2 not shared (cancelled or refused); read once.
int harrowmark_page_share_result(int request);
// Puts the text on the clipboard: 1 when the browser took it (or is taking it), else 0.
int harrowmark_page_copy(const char* text);
// Shows a notification when the player has allowed them (1), else 0.
int harrowmark_page_notify(const char* title, const char* text);
// Asks the player, at their next touch, whether the game may notify them.
void harrowmark_page_ask_notifications();
}
