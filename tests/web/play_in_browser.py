#!/usr/bin/python3
"""Plays the browser build in headless Chromium with touch, as a phone would:
waits for the menu, taps New and the first slot, answers the question, walks
the hero through the keep's door with both thumbs on the stick and the drag
area, wherever the door stands (the door walk writes the save), then reloads
the page and expects Load to offer the slot. Screenshots of the menu, of the walk and of the keep go to SHOTS.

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

    def numbers(self, function, name):
        text = self.call(function, name)
        return tuple(float(v) for v in text.split()) if text else None

    def ui_rect(self, name):
        """(x, y, width, height) of a shown UI element, centred, in CSS pixels."""
        return self.numbers("hh_ui_point", name)

    def pose(self, name):
        """(x, y, z, forward x, forward z) of an active object."""
        return self.numbers("hh_object_pose", name)

    def path(self, name):
        """The hero's way to an active object over the rooms' waypoints: [(x, z)...]."""
        flat = self.numbers("hh_path", name)
        return list(zip(flat[0::2], flat[1::2])) if flat else None

    def wait_for(self, what, probe, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = probe()
            if value:
                return value
            time.sleep(0.25)
        raise Failure("waited %d s for %s; console:\n%s" % (seconds, what, "\n".join(self.b.console[-20:])))

    def wait_shown(self, name, seconds=60):
        return self.wait_for(name + " to be shown", lambda: self.ui_rect(name), seconds)

    def tap(self, name, seconds=60):
        x, y = self.wait_shown(name, seconds)[:2]
        self.b.tap(x, y)
        print("tapped", name, flush=True)

    def walk_to(self, target, shot, seconds=420):
        """Walks the hero into target (a door) with both thumbs on the touch
        controls, along the waypoints the page gives, wherever they stand. When
        something stops the hero (a recruit, a wall's corner) it sidesteps,
        alternating sides and longer each time, and asks for the way again.
        A screenshot goes to shot after some seconds of walking."""
        walk = Walk(self.b, self.wait_shown("Joystick"), self.wait_shown("PlayerMove"))
        end = time.time() + seconds
        shot_at = time.time() + 4
        report_at = time.time()
        way, sidesteps, since, last, walking = None, 0, time.time(), None, False
        try:
            while time.time() < end:
                hero, goal = self.pose("Hero"), self.pose(target)
                if not hero or not goal:
                    return  # the room changed: the door was walked through
                if shot and time.time() > shot_at:
                    self.b.screenshot(shot)
                    shot = None
                now = time.time()
                if now > report_at:  # a trace for when the walk fails
                    print("hero at %.1f %.1f facing %.2f %.2f, heading for %.1f %.1f" % (
                        hero[0], hero[2], hero[3], hero[4], *(way[0] if way else goal[0:3:2])), flush=True)
                    report_at = now + 5
                if not walking or last is None or math.hypot(hero[0] - last[0], hero[2] - last[2]) > 0.5:
                    since, last = now, hero  # turning on the spot is no standstill
                elif now - since > STUCK_SECONDS:
                    sidesteps += 1
                    side = 1 if sidesteps % 2 else -1
                    print("stopped at %.1f %.1f: sidestep %d to the %s" % (
                        hero[0], hero[2], sidesteps, "right" if side > 0 else "left"), flush=True)
                    walk.sidestep(side, min(0.8 + 0.3 * sidesteps, 3))
                    way, since, last = None, time.time(), None
                    continue
                # Without waypoints (or an answer), straight at the target.
                way = way or self.path(target) or [(goal[0], goal[2])]
                way[-1] = (goal[0], goal[2])
                while len(way) > 1 and (flat(hero, way[0]) < WAYPOINT_REACH or
                                        flat(hero, way[1]) < math.dist(way[0], way[1])):
                    way.pop(0)  # reached, or already past it
                walking = walk.head(hero, way[0])
                time.sleep(0.05)
            raise Failure("the hero did not reach %s in %d s (%d sidesteps); hero at %s, %s at %s" % (
                target, seconds, sidesteps, self.pose("Hero"), target, self.pose(target)))
        finally:
            walk.lift()


STUCK_SECONDS = 1.5  # without half a metre of way
WAYPOINT_REACH = 1.2


def flat(pose, point):
    return math.hypot(point[0] - pose[0], point[1] - pose[2])


class Walk:
    """Two thumbs on the touch controls: one on the drag area, which walks the
    hero by the drag from its centre (up is forward, right the hero's right),
    one on the stick, which turns the hero by its sideways drag. Both stay down
    while walking; a thumb back at its control's centre does nothing."""

    def __init__(self, browser, stick, area):
        self.b, self.stick, self.area = browser, stick, area
        self.down = False

    @staticmethod
    def at(control, right, up):
        """A point at a fraction (-1..1) of the control's half size from its centre."""
        x, y, w, h = control
        return (x + right * w * 0.45, y - up * h * 0.45)

    def thumbs(self, turn, right, forward):
        if not self.down:
            # They land at the controls' centres: the stick turns only on a drag.
            self.b.touch("touchStart", [self.area[:2], self.stick[:2]])
            self.down = True
        self.b.touch("touchMove", [self.at(self.area, right, forward), self.at(self.stick, turn, 0)])

    def head(self, hero, point):
        dx, dz = point[0] - hero[0], point[1] - hero[2]
        angle = math.degrees(math.atan2(dx, dz) - math.atan2(hero[3], hero[4]))
        angle = (angle + 180) % 360 - 180  # + is to the right
        # Ease off the turn near the heading; walk only roughly towards the point.
        forward = math.cos(math.radians(angle)) if abs(angle) < 70 else 0
        self.thumbs(max(-1.0, min(1.0, angle / 25)), 0, forward)
        return forward > 0

    def sidestep(self, side, seconds):
        """Steps sideways to side (+1 right) and a little back, for seconds."""
        self.thumbs(0, side, -0.3)
        time.sleep(seconds)
        self.thumbs(0, 0, 0)

    def lift(self):
        if self.down:
            self.b.touch("touchEnd", [])
            self.down = False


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
        if game.ui_rect("btLoad"):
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
        if game.ui_rect("btSloat2") or game.ui_rect("btSloat3"):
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
