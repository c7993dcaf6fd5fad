# A new best score: a fountain of golden sparks for a second, rising and falling back.
(generator
  (set gfx/particles) (sprite spark)
  (particle_limit 240)
  (looped 0)
  (flow [0 260] [1 0])
  (starting_direction 0 -30 30)
  (starting_velocity 0 260 380)
  (gravity 420)
  (particle_alpha [0 1] [1.2 1] [1.6 0])
  (particle_scale [0 1.2] [1.6 0.5])
  (particle_color [0 1 0.95 0.6] [1.6 1 0.5 0.1])
  (blending add))
