ardour {
	["type"]    = "dsp",
	name        = "ZU Engine Clock Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "Tovian Audio",
	description = [[Replaces the input by a signal of the engine's processed-sample clock, the same on every track: channel 1 counts the samples (a value that names the sample it was made at), channel 2 is a 1 kHz sine.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local rate = 48000
local lastCycle = -1
local offset = 0
local lastCount = 0

function dsp_init (sampleRate)
	rate = sampleRate
end

function dsp_run (ins, outs, n_samples)
	-- A cycle the host splits (a loop wrap) calls this more than once with the same clock.
	local cycle = Session:engine ():processed_samples ()
	if cycle == lastCycle then offset = offset + lastCount else offset = 0 end
	lastCycle = cycle
	lastCount = n_samples

	local a = outs[1]:array ()
	local b = outs[2]:array ()
	local w = 2 * math.pi * 1000 / rate
	for i = 1, n_samples do
		local t = cycle + offset + i - 1
		a[i] = ((t % 1048576) + 1) / 1048576
		b[i] = 0.5 * math.sin (w * (t % (rate * 48)))
	end
end
