-- wrk: each request reads the entries around a random one of the bench's players, the
-- read a game makes to show "your rank" (the player count comes from the environment).
local players = tonumber(os.getenv("BENCH_PLAYERS") or "100000")
math.randomseed(os.time())
request = function()
  return wrk.format("GET", string.format("/api/v1/players/P%06d/around?n=5", math.random(0, players - 1)))
end
