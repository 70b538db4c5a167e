// A text of everything the save file shows of a graph, including the maps'
// change counters and table sizes and the lists' capacities; the C++ side
// writes the same text (tests/support/DescribeSave.h).
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;

public static class Describe
{
    const BindingFlags Hidden = BindingFlags.NonPublic | BindingFlags.Instance;

    static string F(float f)
    {
        return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
    }

    static string S(string s)
    {
        return s == null ? "null" : "\"" + s + "\"";
    }

    static void Line(StringBuilder b, int depth, string text)
    {
        b.Append(' ', depth * 2).Append(text).Append('\n');
    }

    static string MapHead<T>(Dictionary<string, T> d)
    {
        var buckets = (int[])typeof(Dictionary<string, T>).GetField("_buckets", Hidden).GetValue(d);
        var version = (int)typeof(Dictionary<string, T>).GetField("_version", Hidden).GetValue(d);
        return "map count=" + d.Count + " version=" + version + " hash=" + (buckets == null ? 0 : buckets.Length);
    }

    static string ListHead<T>(List<T> l)
    {
        var version = (int)typeof(List<T>).GetField("_version", Hidden).GetValue(l);
        return "list count=" + l.Count + " capacity=" + l.Capacity + " version=" + version;
    }

    static string Unit(UnitData u)
    {
        if (u == null) return "null";
        return "UnitData " + F(u.x) + " " + F(u.y) + " " + F(u.z) + " " + F(u.rx) + " " + F(u.ry) + " " + F(u.rz) + " " +
               F(u.rw) + " unitType=" + u.unitType + " orginalType=" + u.orginalType + " gameType=" + u.gameType +
               " energy=" + (u.energy.HasValue ? F(u.energy.Value) : "null") + " cubeMissionName=" + S(u.cubeMissionName);
    }

    static void Units(StringBuilder b, int depth, List<UnitData> list)
    {
        if (list == null) { Line(b, depth, "listUnitData: null"); return; }
        Line(b, depth, "listUnitData: " + ListHead(list));
        foreach (var u in list) Line(b, depth + 1, Unit(u));
    }

    public static string Of(object root)
    {
        var b = new StringBuilder();
        var g = root as GameData;
        if (g != null)
        {
            Line(b, 0, "GameData");
            if (g.dicSlot == null) { Line(b, 0, "dicSlot: null"); return b.ToString(); }
            Line(b, 0, "dicSlot: " + MapHead(g.dicSlot));
            foreach (var slot in g.dicSlot)
            {
                var s = slot.Value;
                Line(b, 1, "[" + slot.Key + "] Slot");
                Line(b, 2, "roomName: " + S(s.roomName));
                Line(b, 2, "playerData: " + Unit(s.playerData));
                if (s.dicRoomData == null) Line(b, 2, "dicRoomData: null");
                else
                {
                    Line(b, 2, "dicRoomData: " + MapHead(s.dicRoomData));
                    foreach (var room in s.dicRoomData)
                    {
                        Line(b, 3, "[" + room.Key + "] RoomData");
                        Units(b, 4, room.Value.listUnitData);
                    }
                }
                if (s.dicMissionCubeData == null) Line(b, 2, "dicMissionCubeData: null");
                else
                {
                    Line(b, 2, "dicMissionCubeData: " + MapHead(s.dicMissionCubeData));
                    foreach (var cube in s.dicMissionCubeData)
                    {
                        var c = cube.Value;
                        Line(b, 3, "[" + cube.Key + "] MissionCubeData cubeMissionLevel=" + c.cubeMissionLevel + " count=" + c.count +
                                   " unitType=" + c.unitType + " orginalType=" + c.orginalType);
                        if (c.listMissionCubeUnitData == null) { Line(b, 4, "listMissionCubeUnitData: null"); continue; }
                        Line(b, 4, "listMissionCubeUnitData: " + ListHead(c.listMissionCubeUnitData));
                        foreach (var r in c.listMissionCubeUnitData) Line(b, 5, "MissionCubeUnitData " + F(r.energy));
                    }
                }
            }
            return b.ToString();
        }
        var a = (AdsData)root;
        Line(b, 0, "AdsData");
        if (a.dicAds == null) { Line(b, 0, "dicAds: null"); return b.ToString(); }
        Line(b, 0, "dicAds: " + MapHead(a.dicAds));
        foreach (var e in a.dicAds) Line(b, 1, "[" + e.Key + "] " + e.Value);
        return b.ToString();
    }
}
