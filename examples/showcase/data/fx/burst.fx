# A burst: forty sparks thrown out at once every two seconds, slowing down and spinning as they fall.
(generator
  (set gfx/particles) (sprite spark)
  (particle_limit 80)
  (burst 0 40)
  (starting_direction [0 0 360] [2 0 360])
  (starting_velocity 0 60 140)
  (radial_acceleration 40 80)
  (gravity 30)
  (particle_alpha [0 1] [1.2 0])
  (particle_color 0 0.4 0.8 1)
  (particle_scale [0 1] [1.2 0.2])
  (blending add))
