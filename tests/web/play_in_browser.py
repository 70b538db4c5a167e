#!/usr/bin/python3
"""Plays the browser build in headless Chromium with touch, as a phone would:
waits for the menu, taps New and the first slot, answers the question, walks
the hero through the keep's door with drags on the stick and the drag area
(the door walk writes the save), then reloads the page and expects Load to
offer the slot. Screenshots of the menu, of the walk and of the keep go to SHOTS.

usage: play_in_browser.py BUILD_WEB SHOTS"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

DOOR = "DoorKeep"


class Failure(Exception):
    pass


class Game:
    def __init__(self, browser):
        self.b = browser

    def call(self, function, name):
        # Nothing to ask while the page (re)loads or the game is not running yet.
        return self.b.evaluate(
            "(function () { try { return typeof Module !== 'undefined' && Module.calledRun ? "
            "Module.ccall('%s', 'string', ['string'], [%r]) : ''; } catch (e) { return ''; } })()"
            % (function, name))

    def ui_point(self, name):
        text = self.call("hh_ui_point", name)
        return tuple(float(v) for v in text.split()) if text else None

    def pose(self, name):
        text = self.call("hh_object_pose", name)
        return tuple(float(v) for v in text.split()) if text else None

    def wait_for(self, what, probe, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = probe()
            if value:
                return value
            time.sleep(0.25)
        raise Failure("waited %d s for %s; console:\n%s" % (seconds, what, "\n".join(self.b.console[-20:])))

    def wait_shown(self, name, seconds=60):
        return self.wait_for(name + " to be shown", lambda: self.ui_point(name), seconds)

    def tap(self, name, seconds=60):
        x, y = self.wait_shown(name, seconds)
        self.b.tap(x, y)
        print("tapped", name, flush=True)

    def walk_to(self, target, shot, seconds=60):
        """Steers the hero to target: turns with the stick, walks with the drag area;
        a screenshot to shot after two seconds of walking."""
        stick = self.wait_shown("Joystick")
        area = self.wait_shown("PlayerMove")
        end = time.time() + seconds
        finger = None  # the control a finger is on: one at a time
        walked = 0
        try:
            while time.time() < end:
                hero, goal = self.pose("Hero"), self.pose(target)
                if not hero or not goal:
                    return  # the room changed: the door was walked through
                dx, dz = goal[0] - hero[0], goal[2] - hero[2]
                # Signed angle from the hero's forward to the goal (+ is to the right).
                angle = math.degrees(math.atan2(dx, dz) - math.atan2(hero[3], hero[4]))
                angle = (angle + 180) % 360 - 180
                if abs(angle) > 12:
                    want, point = "stick", (stick[0] + math.copysign(40, angle), stick[1])
                else:
                    want, point = "area", (area[0], area[1] - 60)
                if finger and finger != want:
                    self.b.touch("touchEnd", [])
                    finger = None
                self.b.touch("touchMove" if finger else "touchStart", [point])
                finger = want
                walked += want == "area"
                if walked == 20:
                    self.b.screenshot(shot)
                time.sleep(0.1)
            raise Failure("the hero did not reach %s in %d s" % (target, seconds))
        finally:
            self.b.touch("touchEnd", [])


def main():
    build, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    server = cdp.serve(build)
    url = "http://127.0.0.1:%d/hammerhold.html" % server.server_address[1]
    browser = cdp.Browser()
    game = Game(browser)
    try:
        browser.navigate(url)
        game.wait_shown("btNew", 120)
        browser.screenshot(os.path.join(shots, "web-menu.png"))
        if game.ui_point("btLoad"):
            raise Failure("a fresh browser offers Load")
        game.tap("btNew")
        game.tap("btSloat1")
        # The intro flight ends with the question; no keeps the hero at the castle.
        game.tap("btNO", 120)
        start = game.wait_for("the hero", lambda: game.pose("Hero"), 30)
        game.walk_to(DOOR, os.path.join(shots, "web-walking.png"))
        moved = game.wait_for("the hero", lambda: game.pose("Hero"), 30)
        browser.screenshot(os.path.join(shots, "web-keep.png"))
        if math.dist(start[:3], moved[:3]) < 1:
            raise Failure("the hero did not move")
        print("walked from %s to %s" % (start[:3], moved[:3]), flush=True)

        # The door walk saved: a reload must find the slot in the browser's storage.
        time.sleep(2)
        browser.reload()
        game.wait_shown("btNew", 120)
        game.tap("btLoad", 10)
        game.wait_shown("btSloat1", 10)
        if game.ui_point("btSloat2") or game.ui_point("btSloat3"):
            raise Failure("Load offers slots that were never played")
        print("after the reload Load offers Slot1", flush=True)
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    try:
        main()
    except (Failure, RuntimeError) as error:
        print("FAILED:", error)
        sys.exit(1)
    print("browser play passed")
