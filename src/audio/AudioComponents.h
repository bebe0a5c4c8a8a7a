#pragma once
// Registers the audio folder's components with the scene loader.

void RegisterAudioComponents();
