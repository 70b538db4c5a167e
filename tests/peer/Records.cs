// The save records as the game's scripts declare them; compiled into the
// library whose name the save files carry.
using System;
using System.Collections.Generic;

[Serializable]
public class GameData
{
    public Dictionary<string, Slot> dicSlot = new Dictionary<string, Slot>();
}

[Serializable]
public class Slot
{
    public string roomName;
    public UnitData playerData;
    public Dictionary<string, RoomData> dicRoomData = new Dictionary<string, RoomData>();
    public Dictionary<string, MissionCubeData> dicMissionCubeData = new Dictionary<string, MissionCubeData>();
}

[Serializable]
public class RoomData
{
    public List<UnitData> listUnitData = new List<UnitData>();
}

[Serializable]
public class MissionCubeData
{
    public int cubeMissionLevel;
    public int count;
    public int unitType;
    public int orginalType;
    public List<MissionCubeUnitData> listMissionCubeUnitData = new List<MissionCubeUnitData>();
}

[Serializable]
public class MissionCubeUnitData
{
    public float energy;
}

[Serializable]
public class UnitData
{
    public float x;
    public float y;
    public float z;
    public float rx;
    public float ry;
    public float rz;
    public float rw;
    public int unitType;
    public int orginalType;
    public int gameType;
    public float? energy;
    public string cubeMissionName;
}

[Serializable]
public class AdsData
{
    public Dictionary<string, int> dicAds = new Dictionary<string, int>();
}

public enum EUnitType
{
    Player = 0,
    MyPlayer = 1,
    Enemy = 2,
    Monster = 3,
    Dwarf = 4,
}
